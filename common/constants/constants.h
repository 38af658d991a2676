// App-wide texts and numbers. The links and the content server address belong to the deployment
// and are read from its settings (DeploymentSettings::Current()), which are loaded once at start
// and never change during a run; every other value is fixed here.
#pragma once

#include <string>

namespace Quillon::Common::Scripts {

struct Constants {
    static std::string PLAYSTORE_URL();
    static std::string APPSTORE_URL();
    static std::string APPSTORE_REVIEW_URL();
    // Base address of the content server's static file store, without a trailing "/".
    static std::string AWS_URL();
    static std::string TWITTER_URL();
    static std::string INSTAGRAM_URL();
    static std::string LINE_URL();
    // The store page that lists the maker's other apps.
    static std::string OTHER_APPS_URL();

    static constexpr const char* ON_CLEAR_MYSTERY = "OnClearMystery";
    static constexpr const char* ON_CHANGE_USER_ANSWER = "OnChangeUserAnswer";
    static constexpr const char* ON_FINISHED_CLIP = "OnFinishedClip";
    static constexpr const char* BGM_VOLUME = "BGMVolume";
    static constexpr const char* SE_VOLUME = "SEVolume";
    static constexpr const char* LOADING_ROOM_CANVAS = "LoadingRoomCanvas";
    static constexpr const char* NO_HINT = "ヒントなし";
    static constexpr const char* ROOM_LIST_FILE_NAME = "game_info.json";
    static constexpr const char* ROOM_LIST_TESTFILE_NAME = "game_info_test.json";
    static constexpr const char* NO_DOWNLOADED = "noDownloaded";
    static constexpr float INIT_BGM_VOLUME = 0.6f;
    static constexpr float INIT_SE_VOLUME = 0.9f;
};

}  // namespace Quillon::Common::Scripts
