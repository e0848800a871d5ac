#pragma once
// The text the "help" menu item appends to the log, one entry per line,
// exactly as the log shows it (blanks, including full-width ones, belong to
// the text). Plain text without the toolkit, so that the web page, which
// shows the window's log and help, reads it too.

#include <array>

namespace vestrel {

inline constexpr std::array<const char*, 24> kHelpLines{
    "Vestrel simulation, ",
    "Multi-opinion version です．",
    "Start ボタンで開始，End ボタンで終了です．",
    "モデルを次のように選択して下さい．",
    "・accumulative influence model:（デフォールト） ",
    "　Summation M をチェックする．",
    "　Distance Par を４に設定．",
    "・Fraction-size model: ",
    "　Summation M のチェックを外す．",
    "　Distance Par を２に設定．",
    "条件変更はラジオボタンで行います．",
    "  Rounds: 継続ラウンド数",
    "  Initial Dist: 初期比率",
    "  （ピンク色のエージェントの初期比率です．",
    "  　他のエージェントは同比率になります．",
    "  N Opinions: 意見数",
    "  Distance Par: 「距離係数」",
    "  Edge:チェックを外すと空間は torus",
    "  Wide Scope:計算範囲の拡大",
    "  Remove Self: 自己参照の解除",
    "  Summation M:Accumulative model に変更",
    "  ただし Distance Par を 4 に設定する．",
    "  Random Seq:セルのターンを randomize",
    "---  End of Help  ---",
};

}  // namespace vestrel
