#include "platform/content/json_view.h"

#include <nlohmann/json.hpp>

#include "platform/content/content_json.h"

namespace Quillon::Platform {

bool JsonView::IsNull() const { return value_->is_null(); }
bool JsonView::IsBool() const { return value_->is_boolean(); }
bool JsonView::IsNumber() const { return value_->is_number(); }
bool JsonView::IsInteger() const { return value_->is_number_integer(); }
bool JsonView::IsUnsigned() const { return value_->is_number_unsigned(); }
bool JsonView::IsString() const { return value_->is_string(); }
bool JsonView::IsArray() const { return value_->is_array(); }
bool JsonView::IsObject() const { return value_->is_object(); }
const char* JsonView::TypeName() const { return value_->type_name(); }

bool JsonView::Bool() const { return value_->get<bool>(); }
long long JsonView::Integer() const { return value_->get<long long>(); }
unsigned long long JsonView::Unsigned() const { return value_->get<unsigned long long>(); }
float JsonView::Float() const { return value_->get<float>(); }
double JsonView::Double() const { return value_->get<double>(); }
const std::string& JsonView::String() const { return value_->get_ref<const std::string&>(); }

size_t JsonView::Size() const { return value_->size(); }
JsonView JsonView::operator[](size_t index) const { return JsonView((*value_)[index]); }

std::vector<JsonMember> JsonView::Members() const {
    std::vector<JsonMember> members;
    members.reserve(value_->size());
    for (auto it = value_->begin(); it != value_->end(); ++it) members.push_back({it.key(), JsonView(it.value())});
    return members;
}

std::optional<JsonView> JsonView::Find(std::string_view key) const {
    if (!value_->is_object()) return std::nullopt;
    const auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return JsonView(*it);
}

std::string JsonView::Dump() const { return value_->dump(); }
std::string JsonView::Excerpt() const { return JsonExcerpt(*value_); }

}  // namespace Quillon::Platform
