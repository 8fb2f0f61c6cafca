#pragma once
// Sign-in to the game services, the player's name and picture for the main menu, and the online
// leaderboard's calls. Receives the host's sign-in answers on the object named "LeaderBoard".
#include <optional>
#include <string>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Task.h"

class LeaderBoard : public eng::Component {
public:
    static constexpr const char* kObjectName = "LeaderBoard";
    // The folder below the data folder where the host puts the player's picture.
    static constexpr const char* kIconFolder = "UserIcon";

    // The player is signed in (mirrors the stored "LogInLeader").
    static inline bool Login = false;
    static inline std::string iconPath;
    static inline eng::PictureRef ImgCharacter;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The sign-in button toggles: signed in, it signs out.
    static void LogIn();
    // The sign-in once per run: asks the host whatever the stored state, so a player who was
    // signed in stays signed in (the button's toggle would sign them out every other run).
    static void SignInAtStart();
    static void LogOut();
    static void LeaderboardOpen(int i);
    // Sends the score and the board number, joined by "_".
    static void AddScore(std::string AddScore, int whatleaderboard);

    void SendImagePath(const std::string& none);
    // Host messages.
    void IsLogIn(const std::string& name);
    void LogOut(const std::string& name);
    void UpdatePic(const std::string& imgname);

    // A picture name the host may give: a plain file name, never a path out of the folder.
    static bool IsPlainPictureName(const std::string& name);

private:
    eng::Task LoadPicture(std::string imgname);
    // One picture load at a time: a request while one runs waits, and a newer request replaces
    // the waiting one, so a flood of UpdatePic costs two loads, not one per message.
    bool loading_ = false;
    std::optional<std::string> waiting_;
};
