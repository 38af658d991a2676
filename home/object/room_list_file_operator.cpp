#include "home/object/room_list_file_operator.h"

#include <fstream>

#include "common/constants/constants.h"
#include "common/constants/test_manager.h"
#include "common/key/load_get_key_num.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/files/atomic_file.h"
#include "platform/http/http_client.h"

namespace Quillon::Home::Scripts {

using Common::Scripts::Constants;

std::filesystem::path RoomListFileOperator::StoredCopyPath() {
    return Platform::DeviceServices::Current().DataFolder() / Constants::ROOM_LIST_FILE_NAME;
}

namespace {

// The key grant file travels with the catalogue and is kept the same way: only a body that reads
// as a grant replaces the stored copy, whole, so a bad fetch never costs the last good amount.
void StoreKeyGrant(const Platform::HttpResult& result) {
    using Common::Scripts::Key::KeyGrantFileError;
    using Common::Scripts::Key::LoadGetKeyNum;
    const std::string name = LoadGetKeyNum::kFileName;
    if (!result.succeeded) {
        Platform::Log::Error(name + ": " + result.error);
        return;
    }
    try {
        Common::Scripts::Object::GetKeyNum::Parse(result.body);
        Platform::ReplaceFileAtomically(LoadGetKeyNum::FilePath(), result.body);
        Platform::Log::Info(name + ": saved");
    } catch (const KeyGrantFileError& e) {
        Platform::Log::Error(name + ": " + e.what());
    } catch (const Platform::FileWriteError& e) {
        Platform::Log::Error(name + ": " + e.what());
    }
}

void StoreCatalogue(const Platform::HttpResult& result) {
    if (!result.succeeded) {
        Platform::Log::Error("エラー：" + result.error);
        return;
    }
    Platform::Log::Info(std::string("成功：") + Constants::ROOM_LIST_FILE_NAME);
    // A body that is not a catalogue would replace the last good copy with one that no longer
    // loads; keep the old one instead.
    try {
        Object::GameInfo::Parse(result.body);
    } catch (const Object::CatalogueError& e) {
        Platform::Log::Error(std::string("エラー：") + e.what());
        return;
    }
    try {
        Platform::ReplaceFileAtomically(RoomListFileOperator::StoredCopyPath(), result.body);
        Platform::Log::Info("保存完了");
    } catch (const Platform::FileWriteError& e) {
        Platform::Log::Error(std::string("保存失敗：") + e.what());
    }
}

}  // namespace

Platform::Task<void> RoomListFileOperator::Download() {
    const std::string fileName = TestManager::TestModeOfRun() ? Constants::ROOM_LIST_TESTFILE_NAME : Constants::ROOM_LIST_FILE_NAME;
    const std::string url = Constants::AWS_URL() + "/" + fileName;
    Platform::Log::Info("ダウンロード開始： " + url);
    Platform::HttpClient& http = Platform::HttpClient::Current();
    // Both requests run side by side, so the grant adds no wait to the catalogue's.
    auto catalogue = http.Get(url, Platform::HttpClient::kDefaultTimeoutSeconds);
    auto keyGrant = http.Get(Constants::AWS_URL() + "/" + Common::Scripts::Key::LoadGetKeyNum::kFileName,
                             Platform::HttpClient::kDefaultTimeoutSeconds);
    StoreCatalogue(co_await catalogue);
    StoreKeyGrant(co_await keyGrant);
}

Object::GameInfo RoomListFileOperator::LoadJson() {
    Platform::Log::Info("ロード開始");
    Platform::Log::Info(std::string("読み込み開始： ") + Constants::ROOM_LIST_FILE_NAME);
    const std::filesystem::path path = StoredCopyPath();
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw Object::CatalogueError("cannot read the stored catalogue " + path.string() + ": " + ec.message());
    std::string text(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw Object::CatalogueError("cannot read the stored catalogue " + path.string());
    try {
        return Object::GameInfo::Parse(text);
    } catch (const Object::CatalogueError& e) {
        throw Object::CatalogueError(path.string() + ": " + e.what());
    }
}

}  // namespace Quillon::Home::Scripts
