/*
 * Holds the identifiers of 23 achievements and one leaderboard as compile-time strings, with no
 * logic of its own. The game's calls in Achievement and LeaderBoard send plain numbers instead,
 * and this list does not say which number belongs to which identifier. Each string must stay
 * exactly as registered, since the game services know an entry by the whole text.
 */
#pragma once
// Game-services identifiers of the achievements and of the leaderboard, as registered for this
// game. The host maps the achievement numbers that the game sends to these identifiers.
namespace GPGSIds {

constexpr const char* achievement_virtuous = "CgkIvh0ach00virtuous";
constexpr const char* achievement_soft_hearted_killer = "CgkIvh0ach01softhearted";
constexpr const char* achievement_the_most_precise_warrior = "CgkIvh0ach02precisewarrior";
constexpr const char* achievement_warrior = "CgkIvh0ach03warrior";
constexpr const char* achievement_good_archer = "CgkIvh0ach04goodarcher";
constexpr const char* achievement_master_archer = "CgkIvh0ach05masterarcher";
constexpr const char* achievement_sharpshooter = "CgkIvh0ach06sharpshooter";
constexpr const char* achievement_mega_killer = "CgkIvh0ach07megakiller";
constexpr const char* achievement_master_killer = "CgkIvh0ach08masterkiller";
constexpr const char* achievement_junior_archer = "CgkIvh0ach09juniorarcher";
constexpr const char* achievement_precise_archer = "CgkIvh0ach10precisearcher";
constexpr const char* achievement_best_killer = "CgkIvh0ach11bestkiller";
constexpr const char* achievement_silver_archer = "CgkIvh0ach12silverarcher";
constexpr const char* achievement_gold_archer = "CgkIvh0ach13goldarcher";
constexpr const char* achievement_expert = "CgkIvh0ach14expert";
constexpr const char* achievement_excellent_shooter = "CgkIvh0ach15excellentshooter";
constexpr const char* achievement_completed = "CgkIvh0ach16completed";
constexpr const char* achievement_ready_archer = "CgkIvh0ach17readyarcher";
// The readable tail of a string need not match its constant's name: this one ends in "fullarmed",
// without the archer. Copy identifiers whole; do not build them from names.
constexpr const char* achievement_full_armed_archer = "CgkIvh0ach18fullarmed";
constexpr const char* achievement_knight_archer = "CgkIvh0ach19knightarcher";
constexpr const char* achievement_perfect_score = "CgkIvh0ach20perfectscore";
constexpr const char* achievement_ice_archer = "CgkIvh0ach21icearcher";
constexpr const char* achievement_the_strongest_stickman = "CgkIvh0ach22strongeststickman";
// Names a leaderboard, so it cannot stand in for an achievement identifier.
constexpr const char* leaderboard_highscore_leaderboard = "CgkIvh0lb23highscore";

}  // namespace GPGSIds
