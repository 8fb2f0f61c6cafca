#include "services/LeaderBoard.h"

#include <filesystem>

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/UIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Web.h"

namespace {

using SavedValues::Store;

// Folder paths become part of a file address: anything but the plain characters of a path is
// percent-encoded, so a space or a '#' in the data folder still names the right file.
std::string EncodePath(const std::string& path) {
    return eng::PercentEncode(path, true);
}

}  // namespace

void LeaderBoard::Awake() {
    object().keepOnLoad = true;
    Expose("IsLogIn", [this](const std::string& a) { IsLogIn(a); });
    Expose("LogOut", [this](const std::string& a) { LogOut(a); });
    Expose("UpdatePic", [this](const std::string& a) { UpdatePic(a); });
}

void LeaderBoard::OnEnable() {
    Login = SavedValues::ReadInt(Store(), SaveKeys::LogInLeader, SaveKeys::LogInLeaderDefault) != 0;
}

void LeaderBoard::OnDisable() {
    // Its sequences stop with it: a load in progress ends here.
    loading_ = false;
    waiting_.reset();
}

void LeaderBoard::LogIn() {
    if (Login) {
        LogOut();
        return;
    }
    eng::Engine::Get().CallHost("LogIn", std::string());
}

void LeaderBoard::SignInAtStart() {
    eng::Engine::Get().CallHost("LogIn", std::string());
}

void LeaderBoard::LogOut() {
    eng::Engine::Get().CallHost("LogOut", std::string());
}

void LeaderBoard::LeaderboardOpen(int i) {
    eng::Engine::Get().CallHost("LeaderboardOpen", std::to_string(i));
}

void LeaderBoard::AddScore(std::string AddScore, int whatleaderboard) {
    eng::Engine::Get().CallHost("AddScore", AddScore + "_" + std::to_string(whatleaderboard));
}

void LeaderBoard::IsLogIn(const std::string& name) {
    Login = true;
    Store().SetInt(SaveKeys::LogInLeader, 1);
    Store().Flush();
    if (UIControl* menu = UIControl::Instance)
        if (auto* label = menu->PlayerName.get()) label->text = name;
    Store().SetString(SaveKeys::PlayerName, name);
    Store().Flush();
}

void LeaderBoard::LogOut(const std::string& name) {
    eng::Log::Line("LogOut :  " + name);
    Login = false;
    Store().SetInt(SaveKeys::LogInLeader, 0);
    // The name goes with the sign-in, menu or not: the next menu must not show it.
    Store().SetString(SaveKeys::PlayerName, SaveKeys::PlayerNameSignedOut);
    Store().Flush();
    UIControl* menu = UIControl::Instance;
    if (!menu) {
        eng::Log::Line("catch : no main menu to show the signed-out player in");
        return;
    }
    if (auto* image = menu->ImageForLeaderboard.get()) image->picture = menu->SpriteDefLeader;
    menu->ShowPlayerName();
}

void LeaderBoard::SendImagePath(const std::string&) {
    iconPath = eng::Resources::DataDir() + "/" + kIconFolder;
    std::error_code ec;
    if (std::filesystem::is_directory(iconPath, ec))
        eng::Log::Line("folder found");
    else
        std::filesystem::create_directories(iconPath, ec);
    eng::Engine::Get().CallHost("SetIconPath", iconPath);
}

bool LeaderBoard::IsPlainPictureName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

void LeaderBoard::UpdatePic(const std::string& imgname) {
    // The host names a file in the picture folder; a name that could reach outside it is not
    // read at all.
    if (!IsPlainPictureName(imgname)) {
        eng::Log::Line("UpdatePic refused: not a plain picture name (" + std::to_string(imgname.size()) +
                       " bytes)");
        return;
    }
    if (loading_) {
        waiting_ = imgname;
        return;
    }
    engine().StartCoroutine(this, LoadPicture(imgname));
}

eng::Task LeaderBoard::LoadPicture(std::string imgname) {
    loading_ = true;
    if (iconPath.empty()) iconPath = eng::Resources::DataDir() + "/" + kIconFolder;
    const std::string address = "file:///" + EncodePath(iconPath + "/" + imgname + ".png");
    eng::Log::Line("trying location :" + address);
    eng::FetchOptions opts;
    opts.kind = eng::FetchKind::Picture;
    // Only the picture folder can be read, whatever the name turned into.
    opts.fileRoot = iconPath;
    auto result = engine().web().Fetch(address, opts);
    co_await eng::WaitForWeb(result);
    if (!result->ok) {
        eng::Log::Line("ERROR LOADING IMAGE");
        eng::Log::Line(result->error);
    } else {
        auto bitmap = std::make_shared<eng::Bitmap>(result->width, result->height, std::move(result->rgba));
        ImgCharacter = eng::Picture::FromBitmap(bitmap, 100);
        if (UIControl* menu = UIControl::Instance)
            if (auto* image = menu->ImageForLeaderboard.get()) image->picture = ImgCharacter;
    }
    result.reset();  // its pixels are the picture's now, or gone
    loading_ = false;
    if (waiting_) {
        const std::string next = std::move(*waiting_);
        waiting_.reset();
        engine().StartCoroutine(this, LoadPicture(next));
    }
}
