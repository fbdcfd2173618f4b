"""Texts of the six string tables: every key the game and its data use, in English, and the translations at
hand. Texts used as formats carry exactly the conversions of their arguments ("%%" is a literal percent)."""

FEATURE_TEXTS = [
    # logo, HUD, build list, upgrade panel, base grid, tower detail
    ("LogoClickDesc", "UI/Lang/clickDesc.png"),
    ("misc_CoinNum", "%d/%d"),
    ("TryBuildThisTower", "Try building this tower!"),
    ("misc_buildNumMax", "All built"),
    ("misc_buildNum", "Left: %d"),
    ("TryUpgradeThisTower", "Upgrade me!"),
    ("UpgradeTower", "Upgrade"),
    ("MaxTowerLevel", "Max level"),
    ("SellTowerConfirmText", "Sell this tower for %s?"),
    ("LockingBaseTalk1", "Unlock me to place another tower."),
    ("LockingBaseTalk2", "More bases, more towers!"),
    ("LockingBaseTalk3", "I am waiting for a tower."),
    ("misc_FloatTimeS", "%.2fs"),
    # formations
    ("Tips_ConfirmToCleanFormation", "Clear this formation?"),
    ("Tips_BaseHideInSceneLevel", "Some bases of this formation are not in this scene yet."),
    ("Tips_FormationTowerLocking", "A tower of this formation is still locked."),
    ("Tips_FormationNumTypeTowerLess", "You have too few stocked towers for this formation."),
    ("Tips_ConfirmToSwapFormation", "Swap to this formation?"),
    ("Tips_UnlockBaseNotEnoughForFormation", "This formation needs %d unlocked bases."),
    ("Tips_MoneyNotEnoughForFormation", "This formation needs %s money."),
    # technology tab
    ("UpgradeTechText", "Upgrade"),
    ("MaxTechLevel", "Max level"),
    ("Tips_ResetTips", "Reset the run for a permanent bonus?"),
    ("misc_DpsPerDesc", "+%d%% income"),
    ("misc_PointDesc", "x%d"),
    ("ResetTitleImg", "UI/Lang/resetTitle.png"),
    # shop
    ("Tips_PaySuc", "Purchase complete."),
    ("Tips_PayFail", "The purchase failed."),
    ("ShopRollText", "Roll: 100 tickets"),
    # settings and binding
    ("BindAccountText", "Connect"),
    ("DisconnectFromFBText", "Disconnect"),
    ("Tips_ConfirmLogout", "Disconnect from the social network?"),
    ("Tips_LogoutFailed", "Could not disconnect."),
    ("Tips_BindFailed", "Could not connect the account."),
    ("Tips_BindSucceed", "Account connected."),
    ("Tips_ConfirmChangeFB", "Switch to the other account?"),
    ("Tips_ReplaceLocal", "Replace the game on this phone with the saved one?"),
    # prize card and video-double windows
    ("misc_TowerNum", "x%d"),
    ("Tips_NoAd", "No video is available right now."),
    ("GotoStealerHome", "Visit the thief"),
    ("Tips_StealVisitFail", "Could not visit the thief."),
    ("misc_TimeS", "%ds"),
    ("likeDouble", "Double your like prize!"),
    ("Tips_LikeAd", "Watch a video to double the like prize?"),
    ("stealDouble", "Double your loot!"),
    ("Tips_StealAd", "Watch a video to double the loot?"),
    # angel
    ("FirstAngleTips1", "Hello! Tap me!"),
    ("FirstAngleTips2", "Tap me again!"),
    ("FirstAngleTips3", "Once more!"),
    ("FirstAngleTips4", "I have a present for you."),
    ("FirstAngleTips5", "See you soon!"),
    # boss
    ("BossChanllenge", "Challenge"),
    ("BossSkipCD", "Skip the wait"),
    ("ConfirmLeaveBossMsg", "Leave the boss fight? The stage ends without a prize."),
    ("misc_xNum", "x%d"),
    # session and sync
    ("Tips_NetDataError", "The saved game on the server could not be read."),
    ("Tips_ConfirmToSyncData", "Take the saved game from the server?"),
    # friends tab
    ("Tips_RandVisitFail", "Could not find anyone to visit."),
    ("Tips_VisitFail", "Could not visit this friend."),
    ("Tips_NoSingleInvitePrize", "No invite prize to collect yet."),
    ("InviteSentMsg", "Invitation sent."),
    ("InviteFailedMsg", "The invitation failed."),
    ("ConfirmLoginFb", "Connect to the social network first?"),
    ("VisitFriendText", "Visit"),
    ("VisitRandText", "Visit someone"),
    # visited world and stealing
    ("Tips_AddFriendSuc", "Friend added."),
    ("Tips_AddFriendFail", "Could not add this friend."),
    ("Tips_DeleteFriendTips", "Remove this friend?"),
    ("Tips_DeleteFriendSuc", "Friend removed."),
    ("Tips_DeleteFriendFail", "Could not remove this friend."),
    ("Tips_LikeFail", "Could not send the like."),
    ("Tips_NoSteal", "You have no steal energy left."),
    ("StealFillPrice", "Refill"),
    ("Tips_LikeCoolDown", "You can like again in %dh %dm."),
    # likes and ranks
    ("Tips_LikeNoPrize", "No like prize to collect yet."),
    ("Tips_LikeVisitFail", "Could not visit this player."),
    ("GotoLikeFriendText", "Visit"),
    ("misc_DpsPerDescShow", "%d%%"),
    # social window labels
    ("InviteTitleText", "Invite friends for prizes"),
    ("InviteBtnText", "Invite"),
    ("InvitePrizeText", "Collect"),
    ("LikeTitleText", "Likes received"),
    ("LikePrizeText", "Collect"),
    ("LikeTipsText", "Players who liked you"),
    ("NoneLikeDesc", "Nobody has liked you yet."),
    ("NoRankTips", "The ranking could not be loaded."),
    ("MusicText", "Music"),
    ("SoundText", "Sound"),
    ("LanguageText", "Language"),
    # built-in tutorial friends
    ("VisiteFriendName1", "Lily"),
    ("VisiteFriendName2", "Max"),
    # tutorial descriptions
    ("TouchScreenAndCollectAnimal", "Tap the screen and collect %d animals."),
    ("CollectMoreAnimal", "Collect %d more animals."),
    ("TouchTowerAndHitAnimal", "Drag the tower to aim, and hit %d animals."),
    ("CoinReachTo", "Earn %lld money."),
    ("CoinReachTo300", "Earn %lld money."),
    ("TouchScreenAndCollectAnimalDone", "Well done!"),
    ("BuildFirstTower", "Build your first tower."),
    ("UpgradeTowerGuidText", "Upgrade your tower."),
    ("CollectBaoYa", "Collect the duck."),
    ("BuyMoreBase", "Buy another base."),
    ("NeedCompany", "Your tower needs company."),
    ("UpgradeTechGuidText", "Upgrade a technology."),
    ("CollectBaoYa2", "Collect the duck again."),
    ("VisiteFriend1", "Visit your friend."),
    ("UpgradeTech2", "Upgrade the click power."),
    ("UpgradeTech3", "Upgrade the coins on screen."),
    ("CollectBaoZhu", "Collect the pig."),
    ("VisiteFriend2", "Visit another friend."),
    ("UpgradeLanGuaTower", "Upgrade the stalk tower."),
    ("CollectBaoZhu2", "Collect the pig again."),
    # tutorial talk bubbles
    ("YouClickIJump", "You tap, I jump!"),
    ("HeyIAmWaiting", "Hey, I am waiting!"),
    ("NoClickNoJump", "No tap, no jump."),
    ("IWorth1Coin", "I am worth 1 coin."),
    ("CollectMe", "Collect me!"),
    ("ClickMeGiveYouSupprise", "Tap me for a surprise!"),
    ("CollectBaoYaAniamlTalk", "Quack! Catch me!"),
    ("CollectBaoYa2AniamlTalk", "Quack again!"),
    ("CollectBaoZhuAniamlTalk", "Oink! Catch me!"),
    ("CollectBaoZhuAniamlTalk2", "Oink again!"),
    ("SthUnderFuncBtn", "Something is under this button."),
    ("TryUnlockBase", "Unlock a base."),
    ("TryUpgradeTowerFuncBtn", "Open the menu to upgrade."),
    ("GoToBuyMoreBase", "Go and buy another base."),
    ("SellTowerTalk", "Sell a tower you do not need."),
    ("TryBuildLanHuaTalk", "Build the stalk tower."),
    ("SellTowerClickThisBtnTalk", "Tap here to sell."),
    ("TryUpgradeTech", "Try a technology."),
    ("ClickTechBtn", "Upgrade this one!"),
    ("ClickUpgradeTechBtn", "Open the technologies!"),
]

# Keys named by the layouts' localise properties.
LAYOUT_TEXTS = [
    ("Common_Confirm", "OK"),
    ("Common_Cancel", "Cancel"),
]

# Keys named by the tables of the content set.
TECH_NAMES = {"Box": "Coin box", "ClickPower": "Click power", "MaxSceneCoin": "Coins on screen",
              "AutoClick": "Auto tap", "Collector": "Collectors", "Angel": "Angel", "Scene": "Scene"}
TECH_DESCS = {"Box": "Drops bigger animals.", "ClickPower": "More animals per tap.",
              "MaxSceneCoin": "More animals on the field.", "AutoClick": "Taps for you.",
              "Collector": "Collect animals on the ground.", "Angel": "A visitor with presents.",
              "Scene": "Move to a bigger world."}
SCENE_NAMES = ["Meadow", "Forest", "Beach", "Mountain"]
TOWER_NAMES = {1: "Pea shooter", 2: "Stalk tower", 3: "Gobbler", 4: "Thunder tower", 5: "Cannon",
               6: "Word tower", 10: "Friend tower", 16: "Stock tower"}
SHOP_TEXTS = [
    ("ShopDesc0", "The cannon tower"), ("ShopConfirm0", "Buy the cannon tower?"),
    ("ShopDesc1", "Three stock towers"), ("ShopConfirm1", "Buy three stock towers?"),
    ("ShopDesc2", "%s money"), ("ShopConfirm2", "Buy %s money?"),
    ("ShopDesc3", "%s money"), ("ShopConfirm3", "Buy %s money?"),
    ("ShopDesc4", "%d tickets"), ("ShopConfirm4", "Buy %d tickets?"),
    ("ShopDesc5", "Lucky draw"), ("ShopConfirm5", "Try the lucky draw?"),
]
SHOP_PRICES = ["$0.99", "$1.99", "$0.99", "$4.99", "$2.99", "$0.99"]
BOSS_NAMES = ["Blob", "Bubbler", "Shield", "Little bubbler"]
ITEM_DESCS = ["Faster towers", "Faster towers, longer", "Time lock", "Long time lock", "Two drones",
              "Three drones"]


def data_texts():
    texts = []
    for name, title in TECH_NAMES.items():
        texts += [("Tech%sTitle" % name, title), ("Tech%sDesc" % name, TECH_DESCS[name]),
                  ("Tech%sFirstTitle" % name, title), ("Tech%sFirstDesc" % name, TECH_DESCS[name]),
                  ("Tech%sLocking" % name, "Upgrade the line above first.")]
    for i, name in enumerate(SCENE_NAMES):
        texts += [("Scene%dTitle" % i, name), ("Scene%dDesc" % i, "Move on to the %s." % name.lower())]
    for kind, name in TOWER_NAMES.items():
        texts += [("TowerName%d" % kind, name), ("TowerDesc%d" % kind, "%s: hits the animals." % name)]
    texts += SHOP_TEXTS
    texts += [("ShopPrice%d" % i, price) for i, price in enumerate(SHOP_PRICES)]
    for level in range(3):
        texts += [("AngelTitle%d" % level, "Angel level %d" % (level + 1)),
                  ("AngelDesc%d" % level, "The angel brings bigger presents.")]
    texts += [("ItemDesc%d" % (i + 1), text) for i, text in enumerate(ITEM_DESCS)]
    texts += [("BossName%d" % (i + 1), name) for i, name in enumerate(BOSS_NAMES)]
    for stage in range(1, 10):
        texts += [("StageDesc%d" % stage, "Stage %d" % stage),
                  ("StageLockDesc%d" % stage, "Beat the stage before to open stage %d." % stage)]
    return texts


def english_texts():
    return FEATURE_TEXTS + data_texts() + LAYOUT_TEXTS


# Texts that open only some tables, by language number: the intro comic's skip button. The Japanese and Korean
# tables leave it out, so the store gives them the English text.
FIRST_TEXTS = [
    ("StorySkip", {0: "Skip", 1: "Skip", 2: "Skip", 3: "Saltar"}),
]


def first_texts(language):
    return [(key, texts[language]) for key, texts in FIRST_TEXTS if language in texts]


# Translations at hand; every other key carries the English text.
TRANSLATIONS = {
    1: {"LogoClickDesc": "UI/Lang/clickDesc.png", "UpgradeTower": "升级", "MaxTowerLevel": "已满级",
        "UpgradeTechText": "升级", "MaxTechLevel": "已满级", "Tips_PaySuc": "购买成功。",
        "Tips_PayFail": "购买失败。", "BossChanllenge": "挑战", "VisitFriendText": "拜访",
        "Common_Confirm": "确定", "Common_Cancel": "取消"},
    2: {"LogoClickDesc": "UI_TraChn/Lang/clickDesc.png", "ResetTitleImg": "UI_TraChn/Lang/resetTitle.png",
        "UpgradeTower": "升級", "MaxTowerLevel": "已滿級", "UpgradeTechText": "升級", "MaxTechLevel": "已滿級",
        "Tips_PaySuc": "購買成功。", "Tips_PayFail": "購買失敗。", "BossChanllenge": "挑戰",
        "VisitFriendText": "拜訪", "Common_Confirm": "確定", "Common_Cancel": "取消"},
    3: {"LogoClickDesc": "UI_Spa/Lang/clickDesc.png", "ResetTitleImg": "UI_Spa/Lang/resetTitle.png",
        "UpgradeTower": "Mejorar", "MaxTowerLevel": "Nivel máximo", "UpgradeTechText": "Mejorar",
        "MaxTechLevel": "Nivel máximo", "Tips_PaySuc": "Compra completada.", "Tips_PayFail": "La compra falló.",
        "BossChanllenge": "Desafiar", "VisitFriendText": "Visitar", "misc_buildNum": "Quedan: %d",
        "Common_Confirm": "Aceptar", "Common_Cancel": "Cancelar"},
    4: {"Common_Cancel": "キャンセル"},
    5: {"Common_Confirm": "확인", "Common_Cancel": "취소"},
}


def translations(language):
    return TRANSLATIONS.get(language, {})
