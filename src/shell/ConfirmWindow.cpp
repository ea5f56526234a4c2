#include "shell/ConfirmWindow.h"

#include <utility>

#include "ui/Toolkit.h"

namespace qolmar {

ConfirmWindow::ConfirmWindow(Toolkit& tk, std::string title, Keys cancelKeys)
    : toolkit_(tk),
      body_(tk, {150, 150, 341, 51}, nullptr, {0, 15, 0}, SolidBox),
      title_(tk, {0, -12, 341, 12}, &body_, {15, 12, 0}, SolidBox,
             {170, 4, std::move(title), TitleStyle}),
      ok_(
          tk, {65, 26, 71, 18}, &body_, {12, 15, 12}, BevelFace, {35, 7, "OK", TitleStyle},
          {1, kKeyEnter, 0},
          [this](int) {
              answer_ = true;
              toolkit_.EndModal();
          },
          true),
      cancel_(tk, {205, 26, 71, 18}, &body_, {9, 15, 9}, BevelFace, {35, 7, "Cancel", TitleStyle},
              cancelKeys, tk.EndModalAction(), true),
      window_(tk, 4) {
    window_.Add(body_, 1);
    window_.Add(title_, 1);
    window_.Add(ok_, 0);
    window_.Add(cancel_, 0);
    window_.SetEnabled(ChildRange(2, 3));
}

bool ConfirmWindow::Ask(HelpFile& text, int item) {
    answer_ = false;
    toolkit_.RunModal(window_, &text, item, 1);
    return answer_;
}

}  // namespace qolmar
