#pragma once

#include <string>
#include <string_view>

/// Command codes of the native host messages, the flag values of its replies, the ids sent to the
/// remote switch and the switches it can set.
struct Const {
    static constexpr int NATIVE_CMD_INIT = 1;
    static constexpr int NATIVE_CMD_INIT_AD = 2;
    static constexpr int NATIVE_CMD_HIDE_COVER = 3;
    static constexpr int NATIVE_CMD_VIBRATE = 4;
    static constexpr int NATIVE_CMD_SHOW_MORE = 5;
    static constexpr int CMD_SHOW_VIEDO = 6;
    static constexpr int CMD_SHOW_INTERSTITIAL = 7;
    static constexpr int CMD_CLOSE_VIEDO = 8;
    static constexpr int CMD_CLOSE_INTERSTITIAL = 9;
    static constexpr int CMD_SHOW_BANNER = 10;
    static constexpr int CMD_HIDE_BANNER = 11;

    static constexpr std::string_view FLAG = "flag";
    static constexpr std::string_view FLAG_TRUE = "1";
    static constexpr std::string_view FLAG_FALSE = "0";

    static constexpr int GAME_ID = 1045;
    static constexpr int PLAT_ID = 1117;
    static constexpr int VERSION_CODE = 1100;

    /// Path of the remote switch endpoint on its server.
    static constexpr std::string_view SERVER_PATH = "/s/SwitchingState.aspx";
    /// The remote switch endpoint: the origin of setting "switch.origin" (scheme and host, default
    /// "https://switch.curbside.invalid") followed by SERVER_PATH.
    static std::string SERVER_URL();

    /// Remote switches, all off at start; only forceToExit is read (the "exit" of the init message).
    static inline bool adShow = false;
    static inline bool permanent_banner = false;
    static inline bool forceToExit = false;
    static inline bool autoVedio = false;
};
