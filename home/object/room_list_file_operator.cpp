#include "home/object/room_list_file_operator.h"

#include <fstream>

#include "common/constants/constants.h"
#include "common/constants/test_manager.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/files/atomic_file.h"
#include "platform/http/http_client.h"

namespace Quillon::Home::Scripts {

using Common::Scripts::Constants;

std::filesystem::path RoomListFileOperator::StoredCopyPath() {
    return Platform::DeviceServices::Current().DataFolder() / Constants::ROOM_LIST_FILE_NAME;
}

Platform::Task<void> RoomListFileOperator::Download() {
    const std::string fileName = TestManager::TestModeOfRun() ? Constants::ROOM_LIST_TESTFILE_NAME : Constants::ROOM_LIST_FILE_NAME;
    const std::string url = Constants::AWS_URL() + "/" + fileName;
    Platform::Log::Info("ダウンロード開始： " + url);
    const Platform::HttpResult result = co_await Platform::HttpClient::Current().Get(url, Platform::HttpClient::kDefaultTimeoutSeconds);
    if (!result.succeeded) {
        Platform::Log::Error("エラー：" + result.error);
        co_return;
    }
    Platform::Log::Info(std::string("成功：") + Constants::ROOM_LIST_FILE_NAME);
    // A body that is not a catalogue would replace the last good copy with one that no longer
    // loads; keep the old one instead.
    try {
        Object::GameInfo::Parse(result.body);
    } catch (const Object::CatalogueError& e) {
        Platform::Log::Error(std::string("エラー：") + e.what());
        co_return;
    }
    try {
        Platform::ReplaceFileAtomically(StoredCopyPath(), result.body);
        Platform::Log::Info("保存完了");
    } catch (const Platform::FileWriteError& e) {
        Platform::Log::Error(std::string("保存失敗：") + e.what());
    }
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
