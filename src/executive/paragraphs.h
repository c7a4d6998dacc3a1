// Paragraphs and the ordinary items of lists: starting and ending
// paragraphs, insertions and adjustments, marks, penalties, removing the
// last item, unpacking box registers, italic corrections, discretionaries
// and text accents. Main control calls the handlers through its dispatch;
// the end of groups calls Endgraf and Builddiscret.
#pragma once
#include <cstdint>

namespace vok {

// h clamped to 1..63: a minimum number of letters beside a hyphen.
int32_t Normmin(int32_t h);
// Start a paragraph (indented: with the indentation box).
void Newgraf(bool indented);
// \indent or \noindent met in horizontal or math mode.
void Indentinhmod();
// A command of vertical mode met in horizontal mode: it ends the paragraph
// and is read again, or in a box it is misplaced.
void Headforvmode();
// End a paragraph: break it into lines, or drop it when empty.
void Endgraf();
// \insert or \vadjust: open the group whose material becomes the node.
void Begininserto();
// \mark: append a mark of the expanded text.
void Makemark();
// \penalty: append a penalty.
void Appendpenalt();
// \unpenalty, \unkern, \unskip: remove the last item when of that kind.
void Deletelast();
// \unhbox, \unvbox, \unhcopy, \unvcopy: the register's list joins the current list.
void Unpackage();
// \/: the italic correction of the last character.
void Appenditalic();
// \- or \discretionary: append a discretionary.
void Appenddiscre();
// One part of a \discretionary is finished (its group ends).
void Builddiscret();
// \accent: a text accent over the next character.
void Makeaccent();

}  // namespace vok
