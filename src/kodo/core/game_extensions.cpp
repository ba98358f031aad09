/*
 * Sets up the app at launch, counts login days and decides when to ask for a rating. The counters
 * and the last login time live in PlayerDatas, so the decisions carry over between sessions.
 * RateApp only raises an event; opening the store is a separate call that builds the address from
 * a config asset and passes it to the replaceable opener.
 */
#include "kodo/core/game_extensions.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/platform/application.h"
#include "kodo/core/kodo_logger.h"
#include "kodo/core/store_page_config.h"
#include "kodo/settings/date_time_extension.h"
#include "kodo/settings/player_datas.h"

namespace KodoExtension {
namespace {

GameExtensions::UrlOpener& Opener() {
  // Built on first use, so an opener can be set even while other statics are still being
  // initialised.
  static GameExtensions::UrlOpener opener;
  return opener;
}

// Percent-encodes all but the unreserved characters of RFC 3986.
std::string UrlEncode(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Where char is signed, a byte above 127 is negative, and the shift below would index outside
    // kDigits.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      // High half first, then low: a space is 0x20 and becomes "%20".
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

}  // namespace

void GameExtensions::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

void GameExtensions::OnGameStart() {
  KodoLogger::Log("KodoExtension init game", engine::Color::Green());
  SetMobileFPS();
  engine::Application::SetKeepScreenOn(true);
  CheckFirstSession();
}

void GameExtensions::SetMobileFPS() {
  engine::Application::SetTargetFrameRate(engine::Application::screenRefreshRate());
}

void GameExtensions::CheckFirstSession() { CheckFirstSession(engine::DateTime::Now()); }

void GameExtensions::CheckFirstSession(const engine::DateTime& now) {
  // The stored default is 1 January of year 1, so the very first launch counts as first of its day.
  IsFirstSessionInDay = DateTimeExtension::IsDayAfter(now, PlayerDatas::LastTimeLogin());
  if (IsFirstSessionInDay) PlayerDatas::SetDayLogin(PlayerDatas::DayLogin() + 1);
  // Stored after the comparison above, which would otherwise test `now` against itself and never
  // find a new day.
  PlayerDatas::SetLastTimeLogin(now);
}

void GameExtensions::RateApp() {
  // Counted before CanRate reads it: from a stored 0, the first call sees 1 and may prompt, the
  // next three stay silent, and the fifth may prompt again.
  PlayerDatas::SetRateCount(PlayerDatas::RateCount() + 1);
  if (CanRate() && !PlayerDatas::IsRatedApp()) OnShowRateGUI.Invoke();
}

bool GameExtensions::CanRate() {
  const int count = PlayerDatas::RateCount();
  return count == 1 || count == 5;
}

std::string GameExtensions::StorePageUrl() {
  const StorePageConfig* config = engine::Resources::Get().Load<StorePageConfig>(StorePageConfig::kPath);
  if (!config) {
    engine::Log::Error(std::string("GameExtensions: no store page address (") + StorePageConfig::kPath + ")");
    return {};
  }
  std::string url = config->urlFormat;
  // Only the first "{0}" is filled in; an address without one is returned as authored.
  if (const std::size_t at = url.find("{0}"); at != std::string::npos)
    url.replace(at, 3, UrlEncode(engine::Application::identifier()));
  return url;
}

void GameExtensions::OpenGoogleStore() {
  PlayerDatas::SetIsRatedApp(true);
  const std::string url = StorePageUrl();
  if (url.empty()) return;
  const bool opened = Opener() ? Opener()(url) : engine::Application::OpenURL(url);
  if (!opened) engine::Log::Warning("GameExtensions.OpenGoogleStore: could not open " + url);
}

std::string GameExtensions::ProductNameSimplified() {
  std::string name = engine::Application::productName();
  for (char& c : name) {
    if (c == ' ') {
      c = '_';
    } else if (c >= 'A' && c <= 'Z') {
      // Covers ASCII letters only, so "My Game 2" gives "my_game_2" and other bytes pass through
      // unchanged.
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return name;
}

}  // namespace KodoExtension
