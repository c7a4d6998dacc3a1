// Movement optimisation: every horizontal or vertical move of the page
// output file goes through Movement, which reuses the w/x (y/z) registers
// of the file format where it can prove that a register still holds the
// amount, and forgets the moves of a box when the box ends.
#pragma once
#include <cstdint>

namespace vok {

// What the command written for a move is and may still become. Register
// one is w (horizontal) or y (vertical), register two x or z.
constexpr int32_t Mvregone = 1;    // sets or reuses register one
constexpr int32_t Mvregtwo = 2;    // sets or reuses register two
constexpr int32_t Mveither = 3;    // direct; may become either register form
constexpr int32_t Mvoneonly = 4;   // direct; may become only the register-one form
constexpr int32_t Mvtwoonly = 5;   // direct; may become only the register-two form
constexpr int32_t Mvfixed = 6;     // direct; must stay so
// Search states, added to a record's state to form a case key.
constexpr int32_t Mvnoneseen = 0;
constexpr int32_t Mvoneseen = 6;   // register one seen holding another amount
constexpr int32_t Mvtwoseen = 12;  // register two seen holding another amount

// Appends a move by w; o is Opright1 or Opdown1.
void Movement(int32_t w, int32_t o);
// Forgets every move made at file position l or later.
void Prunemovemen(int32_t l);

}  // namespace vok
