/*
 * Holds the controls' state and reports changes through one callback. Click tests enabled and
 * visible, then acts by kind; SetChecked and SelectOption skip that test. State is updated before
 * the callback runs, so a handler reads the new values.
 */
#include <utility>

#include "controls/controls.h"

namespace lesson {

Controls::Controls(std::function<void(Ctl)> onClick) : onClick_(std::move(onClick)) {
  const auto& inventory = Inventory();
  for (std::size_t i = 0; i < states_.size(); ++i) {
    states_[i].bold = inventory[i].style.bold;
    states_[i].caption = std::string(inventory[i].caption);
  }
}

void Controls::Click(Ctl c) {
  ControlState& k = (*this)[c];
  if (!k.enabled || !k.visible) return;
  switch (LayoutOf(c).kind) {
    case Kind::Button: onClick_(c); break;
    case Kind::CheckBox:
      k.checked = !k.checked;
      onClick_(c);
      break;
    case Kind::OptionButton: SelectOption(c); break;
    case Kind::Label:
    case Kind::Canvas: break;
  }
}

void Controls::SetChecked(Ctl checkBox, bool checked) {
  if (LayoutOf(checkBox).kind != Kind::CheckBox) return;
  ControlState& k = (*this)[checkBox];
  // An unchanged value makes no callback, whereas SelectOption reports even a repeated choice.
  if (k.checked == checked) return;
  k.checked = checked;
  onClick_(checkBox);
}

void Controls::SelectOption(Ctl option) {
  if (LayoutOf(option).kind != Kind::OptionButton) return;
  const auto& inventory = Inventory();
  // The index doubles as the Ctl value, so the inventory must keep the enum's order.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (inventory[i].kind == Kind::OptionButton && states_[i].selected) (*this)[static_cast<Ctl>(i)].selected = false;
  }
  (*this)[option].selected = true;
  onClick_(option);
}

}  // namespace lesson
