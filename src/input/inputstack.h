// The input stack: every level the scanner reads from (lines of files,
// read streams and the terminal held in Buffer, and token lists in Mem),
// pushing and popping levels, putting tokens back, and the two-line
// display of the context of an error.
#pragma once
#include <cstdint>

#include "foundation/fileio.h"

namespace vok {

// One input level. For a line: State 1/17/33, Index the file slot,
// Start..Limit its stretch of Buffer, Loc the next position, Name the
// source (0 terminal, 1..16 read stream n-1, 17 terminal read of a read
// command, above 17 the file name string). For a token list: State 0,
// Index its type, Start the list (or its reference node for types 5..15),
// Loc the next token node (0 = used up), Limit the first argument of a
// macro body on Paramstack, Name the macro's table index.
struct Instate {
  std::uint8_t State;
  std::uint8_t Index;
  std::uint16_t Start;
  std::uint16_t Loc;
  std::uint16_t Limit;
  std::uint16_t Name;
};

constexpr std::int32_t Inputstackcapacity = 200;   // levels below the current one
constexpr std::int32_t Inopencapacity = 6;         // open line levels
constexpr std::int32_t Paramstackcapacity = 60;    // macro arguments in all

// Values of State.
constexpr std::int32_t Statetokenlist = 0;
constexpr std::int32_t Statemidline = 1;
constexpr std::int32_t Stateskipblanks = 17;
constexpr std::int32_t Statenewline = 33;

// Token-list types (Index while State = 0).
constexpr std::int32_t Tokparameter = 0;
constexpr std::int32_t Tokutemplate = 1;
constexpr std::int32_t Tokvtemplate = 2;
constexpr std::int32_t Tokbackedup = 3;
constexpr std::int32_t Tokinserted = 4;
constexpr std::int32_t Tokmacro = 5;
constexpr std::int32_t Tokoutputroutine = 6;
constexpr std::int32_t Tokparagraphstart = 7;
constexpr std::int32_t Tokmathstart = 8;
constexpr std::int32_t Tokdisplaystart = 9;
constexpr std::int32_t Tokhboxstart = 10;
constexpr std::int32_t Tokvboxstart = 11;
constexpr std::int32_t Tokjobstart = 12;
constexpr std::int32_t Tokafterrow = 13;
constexpr std::int32_t Tokmarktext = 14;
constexpr std::int32_t Tokwritetext = 15;

extern Instate Inputstack[Inputstackcapacity + 1];
extern Instate Curinput;
extern std::int32_t Inputptr;      // levels on Inputstack
extern std::int32_t Maxinstack;    // largest Inputptr met
extern Charfile Inputfile[Inopencapacity + 1];    // slots 1..6
extern std::int32_t Linestack[Inopencapacity + 1];  // Line of the enclosing file, per slot
extern std::int32_t Inopen;        // open line levels
extern std::int32_t Line;          // line number of the innermost file
extern std::uint16_t Paramstack[Paramstackcapacity + 1];
extern std::int32_t Paramptr;      // first free Paramstack entry
extern std::int32_t Maxparamstac;  // largest Paramptr met
extern std::int32_t Baseptr;       // the level Showcontext reached last

// The fields of the current level.
inline std::uint8_t& State() { return Curinput.State; }
inline std::uint8_t& Index() { return Curinput.Index; }
inline std::uint16_t& Start() { return Curinput.Start; }
inline std::uint16_t& Loc() { return Curinput.Loc; }
inline std::uint16_t& Limit() { return Curinput.Limit; }
inline std::uint16_t& Name() { return Curinput.Name; }

void Begintokenli(std::int32_t p, std::int32_t t);  // start token list p as type t
void Endtokenlist();
void Backinput();     // Curtok is read next
void Backerror();     // Backinput, then Error
void Inserror();      // the same, the token counting as inserted
void Beginfilerea();  // new line level; the caller reads the line
void Endfilereadi();
void Clearforerro();  // end used-up terminal levels before a prompt
void Showcontext();

}  // namespace vok
