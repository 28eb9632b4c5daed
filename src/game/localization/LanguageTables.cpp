/*
 * Holds the game's fixed texts as one static list of rows and hands it out by reference. The
 * lookup in languages.cpp does not search this list: BuildTable walks it once for each language
 * and copies the key and one column into a hash map, which TryGetText then reads. The order of
 * rows therefore matters only when a key stands twice. Adding a text means adding one row here,
 * after which the three maps pick it up when they are first built.
 */
#include "game/localization/LanguageTables.h"

namespace cubiklo {

// Every text of the game, one row per key: simplified Chinese, English, traditional Chinese.
// Texts stand exactly as written, blanks included.
const std::vector<LanguageRow>& LanguageRows() {
  // Rows fill LanguageRow by position: key, cn, en, tw. The compiler cannot notice swapped
  // columns, since the four fields share one type. Neighbouring literals without a comma join into
  // one string, which is how long texts span lines; the blank before the closing quote, as in
  // "application " of instructions4, keeps the words apart. A comma lost between two columns joins
  // them too, shifts the later ones left and leaves tw empty. TryGetText still finds such a row
  // and returns true, so the label would turn blank instead of keeping its old text.
  static const std::vector<LanguageRow> rows = {
      {"", "N/A", "N/A", "N/A"},
      {"languageName", "简", "EN", "繁"},
      {"title", "Cubiklo", "Cubiklo", "Cubiklo"},
      {"play", "开始游戏", "PLAY", "開始遊戲"},
      {"best", "最高", "BEST -", "最高"},
      {"days", "天", "Days", "天"},
      {"how1", "你是老板！", "You are the boss!", "你是老闆！"},
      {"how2_1", "雇佣", "Hire", "雇傭"},
      {"how2_2", "和", "and", "和"},
      {"how2_3", "或者", "or", "或者"},
      {"how2_4", "他们的要求。", "their requests.", "他們的要求。"},
      {"how3", "你的决策将会使他们", "Your decisions will make them", "你的決策將會使他們"},
      {"how4_1", "如果心情值太低，", "If motivation is too low,", "如果心情值太低，"},
      {"how4_2", "会做疯狂的事。", "will do crazy things.", "會做出瘋狂的事。"},
      {"how5", "赚钱后发展出更大的办公室！", "Make money to have a bigger office!", "賺錢後發展出更大的辦公室！"},
      {"short", "下一级", "Next level", "下一級"},
      {"expanding", "扩大办公室！", "Expanding Office!", "擴大辦公室！"},
      {"gameover", "游戏结束", "GAME OVER", "遊戲結束"},
      {"reached", "达到", "Reached", "達到"},
      {"playagain", "再玩一次", "PLAY AGAIN", "再玩一次"},
      {"menu", "主菜单", "MENU", "主菜單"},
      {"low", "低", "low", "低"},
      {"normal", "中", "normal", "中"},
      {"high", "高", "high", "高"},
      {"intensity", "工作强度", "Work\nintensity", "工作強度"},
      {"approve", "自动加薪", "Auto\napprove", "自動加薪"},
      {"hire", "自动招聘", "Auto\nhire", "自動招聘"},
      {"instructions1", "批准所有放假申请", "Approve all holiday applications", "批准所有放假申請"},
      {"instructions2", "批准一次，拒绝一次", "Approve once, reject once", "批准一次，拒絕一次"},
      {"instructions3", "拒绝所有放假申请", "Reject all holiday applications", "拒絕所有放假申請"},
      {"instructions4", "滑动滑块以调整金额\n然后可以自动批准该金额以下的加薪申请",
       "Slide the slider to adjust the amount\nthen you can automatically approve the salary increase application "
       "below the amount",
       "滑動滑塊以調整金額\n然後可以自動批准該金額以下的加薪申請"},
      {"instructions5", "滑动滑块以调整金额\n然后可以自动批准该金额以下的入职申请",
       "Slide the slider to adjust the amount\nthen you can automatically approve the entry application below the "
       "amount",
       "滑動滑塊以調整金額\n然後可以自動批准該金額以下的入職申請"},
      {"instructions6", "取消自动", "Cancel Auto", "取消自動"},
      {"playVideo", "播放", "PLAY", "播放"},
      {"randomEvent", "季度总结", "Quarterly\nsummary", "季度總結"},
      {"event1", "    本月公司盈利，员工心情上升，员工请假频率降低",
       "    The company made profits, the mood of employees increased, and the frequency of employees asking for leave "
       "decreased",
       "    本月公司盈利，員工心情上升，員工請假頻率降低"},
      {"event2", "    由于行政安排不当，员工心情下降，员工请假频率提高",
       "    Due to the improper administrative arrangement, the mood of employees declined, and the frequency of "
       "employees asking for leave increased",
       "    由於行政安排不當，員工心情下降，員工請假頻率提高"},
      {"event3", "    IT行业稳步上升，每个员工生产力提高",
       "    The IT industry is rising steadily, and the productivity employee will increase",
       "    IT行業穩步上升，每個員工生產力提高"},
      {"event4", "    公司产品出现漏洞，大部分用户退款，扣除200$",
       "    The company product appears loophole, most users refund, deduct 200$",
       "    公司產品出現漏洞，大部分用戶退款，扣除200$"},
      {"event5", "    生活压力增大，员工更容易做出疯狂行为",
       "    With the increase of life pressure, employees are more likely to make crazy behavior",
       "    生活壓力增大，員工更容易做出瘋狂行爲"},
      {"event6", "    获得外商投资，增加200$", "    Get foreign investment, increase 200$",
       "    獲得外商投資，增加200$"},
      {"event7", "    参与校招，将有更多廉价员工应聘", "    More cheap employees will apply in the next quarter",
       "    參與校招，將有更多廉價員工應聘"},
      {"event8", "    员工对公司不满，员工加薪申请增多",
       "    Employees are dissatisfied with the company and their applications for salary increase are increasing",
       "    員工對公司不滿，員工加薪申請增多"},
      {"event9", "    IT行业不景气，每个员工生产力下降",
       "    The IT industry is in recession, and the productivity of every employee is declining",
       "    IT行業不景氣，每個員工生產力下降"},
      {"ok", "好的", "OK", "好的"},

      // ---- Texts of the desktop game, after the original ones ----
      // The moment a standing order is unlocked.
      {"unlocked", "已解锁！", "Unlocked!", "已解鎖！"},
      {"unlockIntensity", "假期申请将按你选的强度自动答复", "Holiday requests are now answered for you",
       "假期申請將按你選的強度自動答覆"},
      {"unlockApprove", "不超过设定金额的加薪将自动批准", "Raises up to your amount are now approved for you",
       "不超過設定金額的加薪將自動批准"},
      {"unlockHire", "不超过设定金额的应聘者将自动录用", "Candidates up to your amount are now hired for you",
       "不超過設定金額的應聘者將自動錄用"},
      // The unlock panel's button.
      {"unlock", "解锁", "Unlock", "解鎖"},
      // The request list's arrows: how many more wait above or below.
      {"moreRequests", "还有 {0} 个", "{0} more", "還有 {0} 個"},
      // Why a run ends, and how to stop it.
      {"debt", "负债天数", "Days in debt", "負債天數"},
      {"lostDebt", "负债的日子太多了", "Too many days in debt", "負債的日子太多了"},
      {"how6", "连续负债太多天，游戏就结束了。", "Too many days in debt in a row end the game.",
       "連續負債太多天，遊戲就結束了。"},
      {"how7", "让偷懒的员工回去工作，解雇砸电脑的员工。", "Send slackers back to work; fire anyone who smashes a PC.",
       "讓偷懶的員工回去工作，解雇砸電腦的員工。"},

      // ---- The pause menu and its list of keys ----
      {"pauseTitle", "游戏暂停", "Paused", "遊戲暫停"},
      {"resume", "继续", "Resume", "繼續"},
      {"keys", "按键", "Keys", "按鍵"},
      {"quitToMenu", "返回主菜单", "Main menu", "返回主選單"},
      {"quitGame", "退出游戏", "Quit game", "退出遊戲"},
      {"back", "返回", "Back", "返回"},
      {"keySpace", "暂停或继续", "Pause or resume", "暫停或繼續"},
      {"keySpeed", "游戏速度", "Game speed", "遊戲速度"},
      {"keyEsc", "关闭面板，或打开此菜单", "Close a panel, or open this menu", "關閉面板，或打開此選單"},
      {"keyP", "打开此菜单", "Open this menu", "打開此選單"},
      {"keyMute", "静音", "Mute", "靜音"},
      {"keyVolume", "音量加大 / 减小", "Volume up / down", "音量加大 / 減小"},
      {"keyScale", "界面放大 / 缩小", "Interface larger / smaller", "介面放大 / 縮小"},
      {"keyFullscreen", "全屏", "Fullscreen", "全螢幕"},

      // ---- Marks and notes of the HUD ----
      // Next to an amount the account cannot pay now (the answer stays possible).
      {"cantAfford", "钱不够", "Can't afford", "錢不夠"},
      // The instructions of the two sliders: how a standing order is switched off again.
      {"sliderOff", "把滑块拉回 0 即可取消自动", "Slide back to 0 to switch it off", "把滑塊拉回 0 即可取消自動"},

      // ---- The settings panel, the notes of the sound and scale keys, the keys of the panel ----
      {"settings", "设置", "Settings", "設定"},
      {"setVolume", "音量", "Volume", "音量"},
      {"setMusic", "音乐和环境音", "Music & ambience", "音樂和環境音"},
      {"setEffects", "音效", "Effects", "音效"},
      {"setMute", "静音", "Mute", "靜音"},
      {"setFullscreen", "全屏", "Fullscreen", "全螢幕"},
      {"setScale", "界面大小", "UI scale", "介面大小"},
      {"setLanguage", "语言", "Language", "語言"},
      {"on", "开", "On", "開"},
      {"off", "关", "Off", "關"},
      {"languageFull", "简体中文", "English", "繁體中文"},
      {"scaleLargest", "{0} % 最大", "{0} % max", "{0} % 最大"},
      {"noteVolume", "音量 {0} %", "Volume {0} %", "音量 {0} %"},
      {"noteMuted", "已静音", "Muted", "已靜音"},
      {"noteSoundOn", "声音已打开", "Sound on", "聲音已開啟"},
      {"noteScale", "界面大小 {0} %", "UI scale {0} %", "介面大小 {0} %"},
      {"noteScaleLargest", "界面大小 {0} %（此窗口最大）", "UI scale {0} % (largest for this window)",
       "介面大小 {0} %（此視窗最大）"},
      {"keyArrows", "设置中：选择和调整", "Settings: choose and change", "設定中：選擇和調整"},
      {"keyEnter", "设置中：按下按钮", "Settings: press the button", "設定中：按下按鈕"},

      // ---- The saved run on the main menu ----
      {"continue", "继续游戏", "Continue", "繼續遊戲"},
      // {0} the day, {1} the money as the HUD shows it.
      {"continueDetail", "第 {0} 天 · {1}", "Day {0} · {1}", "第 {0} 天 · {1}"},
      {"replaceTitle", "开始新游戏？", "Start a new game?", "開始新遊戲？"},
      {"replaceBody", "存档（第 {0} 天 · {1}）将被新游戏替换。", "Your saved game (day {0}, {1}) will be replaced.",
       "存檔（第 {0} 天 · {1}）將被新遊戲替換。"},
      {"replace", "替换", "Replace", "替換"},
      // {0} the name the unreadable file was kept under.
      {"saveDamaged", "存档无法读取，已另存为 {0}", "The saved game could not be read; it was kept as {0}",
       "存檔無法讀取，已另存為 {0}"},
      {"saveStuck", "存档无法读取，也无法移开", "The saved game could not be read or moved aside",
       "存檔無法讀取，也無法移開"},
  };
  // The list is built on the first call and the same object is returned from then on, so a caller
  // may keep the reference. The views in it point at string literals, which last as long as the
  // program. Two rules for changes: keys must stay unique, because BuildTable uses emplace, which
  // keeps the first row of a repeated key and drops the later one without notice; and a
  // placeholder such as {0} or {1} belongs in all three columns of its row, as in continueDetail,
  // where each language shows both the day and the money.
  return rows;
}

}  // namespace cubiklo
