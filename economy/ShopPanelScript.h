#pragma once
// The bow and arrow shop of the main menu: buys with coins, equips what is owned, shows the shot
// power of the equipped pair, and offers free coins through a rewarded video or a rewarded
// interstitial with a countdown. The equipped indices it stores decide what the next match
// fights with.
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Task.h"
#include "platform/UI.h"

class ShopPanelScript : public eng::Component {
public:
    // Catalogue. Each entry's children 1, 2 and 3 are its price element, its use element and its
    // equipped mark; child 0 is the face and is never touched.
    std::vector<eng::Ref<eng::Object>> bowItems, arrowItems;
    std::vector<int32_t> bowPrices, arrowPrices;

    // Scene references.
    eng::Ref<eng::UILabel> powerDisplay, coinDisplay;
    eng::Ref<eng::Object> noEnoughCoinsPopup;
    eng::PictureRef activeTabSprite, inactiveTabSprite;
    eng::Ref<eng::UIImage> bowTabImage, arrowTabImage;
    eng::Ref<eng::Object> bowTab, arrowTab;
    eng::Ref<eng::UILabel> bowText, arrowText;
    eng::Ref<eng::Object> watchVieoButton, watchVideoButtonNEC, watchRewIntPanel;
    eng::Ref<eng::UILabel> CountDown;

    // The shop's copy of the coin balance, which its purchases are checked against.
    int Coins() const { return coins; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void BuyOrUseBow(int id);
    void BuyOrUseArrow(int id);
    void SwitchTabs(int tabId);
    void CalculatePower(int bow, int arrow);
    void ChooseBetweenVideos();
    void WatchVideo();
    void WatchRewInt();
    void CancelRewInt();
    void AwardCoins();
    void AwardPlayer();
    void CheckForVideoBtn();
    void checkVideoNEC();
    void TurnRewIntersPanelOn();
    void TurnRewBtnOn();
    void ActivateVideoButtonWithDelay();
    // While the shop is enabled, the free-coins control shows while a video or an interstitial is
    // ready. (The coins-short card follows the video by itself, whoever opened it.)
    void FollowAdsReady();

private:
    struct Catalogue {
        std::vector<eng::Ref<eng::Object>>& items;
        std::vector<int32_t>& prices;
        int& used;
        const char* usedKey;
        std::string (*ownedKey)(int);
        const char* boughtEvent;
        float checkDelay;  // before the coins-short popup's video button is checked
    };
    Catalogue Bows();
    Catalogue Arrows();
    void BuyOrUse(const Catalogue& c, int id);
    void ShowOwned(const Catalogue& c, int i);
    void ShowCoins();
    void RefreshFlags();
    void BeginAward();
    void KeepAward();
    eng::Task Countdown();
    // The two free-coins offers: the rewarded interstitial's panel with its countdown, and the
    // rewarded video's button. The first ready one shows; the other only when the first is not.
    struct Offer;
    Offer RewIntOffer();
    Offer VideoOffer();
    void ShowRewIntOffer(bool on);
    void ShowVideoOffer(bool on);
    void OfferInOrder(const Offer& first, const Offer& second, const char* firstShown,
                      const char* otherShown);

    int usedBow = 0, usedArrow = 0;
    int coins = 0;
    int power = 0;
    int ShuffleVideo = 0;
    int countD = 6;
};
