// The play director's states (Play_Manager::STATE), spelled once so a typo fails to compile.
// They stay texts: scene files, saved logs and the HUD's messages read them as words.
#pragma once

namespace DirectorState {

inline constexpr const char* Ready = "Ready";        // the stand before the run
inline constexpr const char* Playing = "Playing";    // the run: the clock and the level move
inline constexpr const char* Bossing = "Bossing";    // a boss fight
inline constexpr const char* Menu = "Menu";          // paused from Playing
inline constexpr const char* End = "End";            // knocked down
inline constexpr const char* MenuEnd = "Menu_End";   // paused from End
inline constexpr const char* Clear = "Clear";        // the goal reached
inline constexpr const char* Retry = "Retry";        // the level restarts
inline constexpr const char* Main = "Main";          // leaving for the menu

}  // namespace DirectorState
