// Start values of every table and variable: character translation, error
// state, nest, page builder, the table of equivalents with its default
// codes and parameters, the hash, the save stack, the word memory with its
// fixed words and one free block, the null font, page output, hyphenation
// tables and the trie. Run first thing, and again before a format is loaded,
// so that whatever a format does not carry keeps these values.
#include "foundation/initialize.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/conditionals.h"
#include "input/hash.h"
#include "input/savestack.h"
#include "input/scanning.h"
#include "input/toklists.h"
#include "output/fonts.h"
#include "builders/align.h"
#include "builders/hyphenation.h"
#include "builders/pagebuilder.h"
#include "builders/trie.h"
#include "executive/assignments.h"
#include "executive/maincontrol.h"
#include "executive/messages.h"
#include "format/format.h"
#include "math/noads.h"
#include "output/dvi.h"
#include "output/packaging.h"

namespace vok {

namespace {

// Stores the three fields of one entry, narrowing each to its packed width. Initequivalents uses
// it to build a model entry, which Copyentries then spreads over a whole region.
void Setentry(int32_t p, int32_t equiv, int32_t type, int32_t level) {
  Equiv(p) = static_cast<Halfword>(equiv);
  Eqtype(p) = static_cast<Quarterword>(type);
  Eqlevel(p) = static_cast<Quarterword>(level);
}

// Entries first..last become copies of entry from.
void Copyentries(int32_t from, int32_t first, int32_t last) {
  // Whole words are copied, so type, level and equivalent travel together; a range with last below
  // first copies nothing.
  for (int32_t k = first; k <= last; ++k) Eqtb[k] = Eqtb[from];
}

void Initcharacters() {
  for (int32_t k = 0; k <= 255; ++k) Xchr[k] = ' ';
  for (int32_t k = 32; k <= 126; ++k) Xchr[k] = static_cast<uint8_t>(k);
  Xchr[9] = 9;
  Xchr[12] = 12;
  // Every external byte starts as invalid. Byte 200, for example, is never the image of an
  // internal code, so it keeps Invalidcode.
  for (int32_t k = 0; k <= 255; ++k) Xord[k] = Invalidcode;
  // Codes 128..255 all have the blank as their external byte, so this pass only writes Xord[32],
  // leaving it at 255. The pass over the low codes must come second: codes 0..31 without an image
  // write there too, and then k = 32 stores the final value.
  for (int32_t k = 128; k <= 255; ++k) Xord[Xchr[k]] = k;
  for (int32_t k = 0; k <= 126; ++k) Xord[Xchr[k]] = k;  // the blank ends at 32
}

void Initmemory() {
  // With these words cleared, the fixed glue specifications need only their nonzero fields set
  // below.
  for (int32_t k = 1; k <= 19; ++k) Mem[k].intval = 0;
  for (int32_t k = Zeroglue; k <= Gluenegstretch1; k += Gluespecsize) {
    // A count of 0 already stands for one reference, as Deletegluere shows. Starting at 1 leaves a
    // reference that no list owns, so balanced releases never free a fixed specification.
    Specrefcount(k) = 1;
    Stretchorder(k) = Orderfinite;
    Shrinkorder(k) = Orderfinite;
  }
  Stretch(Gluestretchorder1) = 65536;
  Stretchorder(Gluestretchorder1) = Orderinfinite1;
  Stretch(Gluestretchorder2) = 65536;
  Stretchorder(Gluestretchorder2) = Orderinfinite2;
  Stretch(Gluestretchshrink1) = 65536;
  Stretchorder(Gluestretchshrink1) = Orderinfinite1;
  Shrink(Gluestretchshrink1) = 65536;
  Shrinkorder(Gluestretchshrink1) = Orderinfinite1;
  // The exact opposite of the stretch in Gluestretchorder1: in one list the two add up to 0 at
  // that order.
  Stretch(Gluenegstretch1) = -65536;
  Stretchorder(Gluenegstretch1) = Orderinfinite1;

  // One free block, 20..1019, alone on the ring.
  Rover = Firstfreeblock;
  // The mark in the link field is what tells a free block from one in use. The block's neighbours
  // on the ring are both itself, so the ring is closed from the start.
  Link(Rover) = Freemark;
  Blocksize(Rover) = Firstfreeblocksize;
  Ringnext(Rover) = static_cast<Halfword>(Rover);
  Ringprev(Rover) = static_cast<Halfword>(Rover);
  Lomemmax = Initlomemmax;
  Link(Lomemmax) = 0;
  Info(Lomemmax) = 0;

  // The word at Lomemmax was cleared just above and serves here as the empty word for all fixed
  // high words. The individual settings must follow this loop, which would otherwise wipe them
  // out.
  for (int32_t k = Himemstatmin; k <= Memtopword; ++k) Mem[k] = Mem[Lomemmax];
  Info(Omittemplate) = Tokenendtemplate;
  Link(Endspan) = 256;  // exceeds every span count
  Info(Endspan) = 0;
  Nodetype(Activehead) = 1;
  Subtype(Activehead) = 0;
  // The largest halfword, so no line number stored in such a field can exceed it.
  Linenumber(Activehead) = Halfwordmax;
  Subtype(Pageinserthead) = 255;
  Nodetype(Pageinserthead) = 1;
  Link(Pageinserthead) = Pageinserthead;  // an empty ring
  Nodetype(Pagelisthead) = Gluenode;
  Subtype(Pagelisthead) = 0;
  Avail = 0;
  Memend = Memtopword;
  Himemmin = Himemstatmin;
  // The usage counts start with the fixed words already taken: the low ones are 0..19, hence 20.
  Varused = Firstfreeblock;
  Dynused = Himemstatusage;
}

void Initequivalents() {
  // This entry is the model for two regions: the one copied next and, further down, the token
  // parameters and registers.
  Setentry(Undefinedcs, 0, Cmdundefined, Levelzero);
  Copyentries(Undefinedcs, Activebase, Undefinedcs - 1);
  Setentry(Glueparbase, Zeroglue, Cmdglueref, Levelone);
  Copyentries(Glueparbase, Glueparbase + 1, loc::Parlineshape - 1);
  // Each copied entry is one more reference to the same specification. Together with the 1 from
  // Initmemory the count becomes 531, so Initmemory must have run before.
  Specrefcount(Zeroglue) += loc::Parlineshape - Glueparbase;  // 530 glue entries
  Setentry(loc::Parlineshape, 0, Cmdshaperef, Levelone);
  Copyentries(Undefinedcs, Toksparbase, Boxregbase - 1);
  Setentry(Boxregbase, 0, Cmdboxref, Levelone);
  Copyentries(Boxregbase, Boxregbase + 1, Curfontloc - 1);
  Setentry(Curfontloc, 0, Cmddata, Levelone);  // the null font
  Copyentries(Curfontloc, Mathfontbase, Catcodebase - 1);
  Setentry(Catcodebase, 0, Cmddata, Levelone);
  // The zero entry reaches up to the integer parameters, so any code table position not set below
  // stays 0, such as the lower-case code of a digit.
  Copyentries(Catcodebase, Catcodebase + 1, Intparbase - 1);

  for (int32_t k = 0; k <= 255; ++k) {
    Equiv(Catcodebase + k) = 12;  // other character
    Equiv(Mathcodebase + k) = static_cast<Halfword>(k);
    Equiv(Spacefactorbase + k) = 1000;
  }
  // These exceptions overwrite the category 12 given to all codes by the loop above and so have to
  // come after it.
  Equiv(Catcodebase + 13) = 5;   // carriage return: end of line
  Equiv(Catcodebase + 32) = 10;  // space
  Equiv(Catcodebase + 92) = 0;   // backslash: escape
  Equiv(Catcodebase + 37) = 14;  // percent: comment
  Equiv(Catcodebase + 127) = 15; // invalid
  Equiv(Catcodebase + 0) = 9;    // ignored
  // The character code stays in the low byte: '0' is 0x30 and gets 0x7030, while 'A' (0x41) gets
  // 0x7141 below and 'a' (0x61) gets 0x7161.
  for (int32_t k = '0'; k <= '9'; ++k) Equiv(Mathcodebase + k) = static_cast<Halfword>(k + 0x7000);
  for (int32_t k = 'A'; k <= 'Z'; ++k) {
    int32_t l = k + 32;
    Equiv(Catcodebase + k) = 11;  // letter
    Equiv(Catcodebase + l) = 11;
    Equiv(Mathcodebase + k) = static_cast<Halfword>(k + 0x7100);
    Equiv(Mathcodebase + l) = static_cast<Halfword>(l + 0x7100);
    // Both cases of a letter map to the same result: 'A' and 'a' have lower-case code 97 and
    // upper-case code 65.
    Equiv(Lowercasebase + k) = static_cast<Halfword>(l);
    Equiv(Lowercasebase + l) = static_cast<Halfword>(l);
    Equiv(Uppercasebase + k) = static_cast<Halfword>(k);
    Equiv(Uppercasebase + l) = static_cast<Halfword>(k);
    // Only capitals differ from the general 1000; the small letters keep it.
    Equiv(Spacefactorbase + k) = 999;
  }

  // From here on an entry is one full-word integer without type or level fields, which is why
  // intval is set directly and Setentry is not used.
  for (int32_t k = Intparbase; k < Delimcodebase; ++k) Eqtb[k].intval = 0;
  Parmagnification() = 1000;
  Parsecondpassthreshold() = 10000;
  Parhanglines() = 1;
  Parmaxdeadcycles() = 25;
  Parescapeprintchar() = '\\';
  Parlinetermchar() = 13;  // carriage return
  for (int32_t k = Delimcodebase; k < Dimenparbase; ++k) Eqtb[k].intval = Delimcodenone;
  Eqtb[Delimcodebase + '.'].intval = 0;
  for (int32_t k = Dimenparbase; k <= Eqtbsize; ++k) Eqtb[k].intval = 0;
}

void Initnullfont() {
  Fontptr = Nullfont;
  // The first free word of Fontinfo, just after the seven parameters of this font in words 0..6.
  Fmemptr = 7;
  Fontname[Nullfont] = 798;  // "nullfont"
  Fontarea[Nullfont] = Emptystring;
  Hyphenchar[Nullfont] = '-';
  Skewchar[Nullfont] = -1;
  Bcharlabel[Nullfont] = 0;
  Fontbchar[Nullfont] = Nonchar;
  Fontfalsebch[Nullfont] = Nonchar;
  Fontbc[Nullfont] = 1;  // above Fontec: no characters
  Fontec[Nullfont] = 0;
  Fontsize[Nullfont] = 0;
  Fontdsize[Nullfont] = 0;
  Charbase[Nullfont] = 0;
  Widthbase[Nullfont] = 0;
  Heightbase[Nullfont] = 0;
  Depthbase[Nullfont] = 0;
  Italicbase[Nullfont] = 0;
  Ligkernbase[Nullfont] = 0;
  Kernbase[Nullfont] = 0;
  Extenbase[Nullfont] = 0;
  Fontglue[Nullfont] = 0;
  Fontparams[Nullfont] = 7;
  Parambase[Nullfont] = -1;  // parameters 1..7 are Fontinfo[0..6]
  for (int32_t k = 0; k <= 6; ++k) Fontinfo[k].intval = 0;
}

}  // namespace

void Initialize() {
  Initcharacters();

  Interaction = Interactionerrorstop;
  Deletionsall = true;
  Setboxallowe = true;
  Errorcount = 0;
  Helpptr = 0;
  Useerrhelp = false;
  Editline = 0;
  Editfilename = 0;
  Buginterrupt = 0;
  Oktointerrup = true;

  Wasmemend = 0;
  Waslomax = 0;
  Washimin = Memtopword;
  Panicking = false;

  Nestptr = 0;
  Maxneststack = 0;
  Mode() = Modevertical;
  // Head and tail on the same word mean that the contribution list is empty.
  Head() = Contributionhead;
  Tail() = Contributionhead;
  Prevgraf() = 0;
  Modeline() = 0;
  Prevdepth() = Ignoredepth;
  Shownmode = 0;

  Pagecontents = 0;  // empty
  Pagetail = Pagelisthead;
  Link(Pagelisthead) = 0;
  Lastglue = Halfwordmax;
  Lastpenalty = 0;
  Lastkern = 0;
  Pagesofar[7] = 0;  // depth
  Pagemaxdepth = 0;

  // Entries from Intparbase on use the whole word for their value, so their save levels live in
  // this separate array.
  for (int32_t k = Intparbase; k <= Eqtbsize; ++k) Xeqlevel[k] = Levelone;

  Nonewcontrol = true;
  for (int32_t p = Hashbase; p <= Hashtop; ++p) {
    Hashtext(p) = 0;
    Hashnext(p) = 0;
  }

  Saveptr = 0;
  // The same level the default equivalents are entered with in Initequivalents.
  Curlevel = Levelone;
  Curgroup = Groupbottom;
  Curboundary = 0;
  Maxsavestack = 0;
  Magset = 0;

  for (int32_t k = 0; k <= 4; ++k) Curmark[k] = 0;

  Curval = 0;
  Curvallevel = Vallevelint;
  Radix = 0;
  Curorder = Orderfinite;

  for (int32_t k = 0; k <= 16; ++k) Readopen[k] = Readclosed;

  Condptr = 0;
  Iflimit = 0;
  Curif = 0;
  Ifline = 0;

  // The default format path is a constant of the file-name code.

  for (int32_t k = 0; k <= Fontmax; ++k) Fontused[k] = false;
  Nullcharacte.intval = 0;

  Totalpages = 0;
  Maxv = 0;
  Maxh = 0;
  Maxpush = 0;
  // There is no earlier page yet; in a DVI file the first page carries -1 as its back pointer.
  Lastbop = -1;
  Doingleaders = false;
  Deadcycles = 0;
  Curs = -1;
  Halfbuf = 400;
  // Twice Halfbuf: with nothing written yet, both halves of the buffer are available.
  Dvilimit = 800;
  Dviptr = 0;
  Dvioffset = 0;
  Dvigone = 0;
  Downptr = 0;
  Rightptr = 0;

  Adjusttail = 0;
  Lastbadness = 0;
  Packbeginlin = 0;

  Emptyfield.intval = 0;  // kind empty, pointer 0
  Nulldelimite.intval = 0;

  Alignptr = 0;
  Curalign = 0;
  Curspan = 0;
  Curloop = 0;
  Curhead = 0;
  Curtail = 0;

  for (int32_t k = 0; k <= 307; ++k) {
    Hyphword[k] = 0;
    Hyphlist[k] = 0;
  }
  Hyphcount = 0;

  Outputactive = false;
  Insertpenalt = 0;

  Ligaturepres = false;
  Cancelbounda = false;
  Lfthit = false;
  Rthit = false;
  Insdisc = false;
  Aftertoken = 0;
  Longhelpseen = false;
  Formatident = 0;

  for (int32_t k = 0; k <= 17; ++k) Writeopen[k] = false;

  // The order of these two calls matters: Initmemory sets the reference count of Zeroglue to 1,
  // and Initequivalents adds its own references on top.
  Initmemory();
  Initequivalents();

  Hashused = Frozenprotection;
  Cscount = 0;
  // Only the type changes here; equivalent and level stay as they were.
  Eqtype(Frozennoexpandmarker) = Cmdnoexpandmarker;
  Hashtext(Frozennoexpandmarker) = 500;

  Initnullfont();

  // The hash is addressed with signed slots shifted by 500: slot -500 is index 0, slot 0 is index
  // 500 and slot 500 is index 1000.
  for (int32_t k = 0; k <= 1000; ++k) Trieophash[k] = 0;  // slots -500..500
  for (int32_t k = 0; k <= 255; ++k) Trieused[k] = 0;
  Trieopptr = 0;
  Trienotready = true;
  Triel[0] = 0;
  Triec[0] = 0;
  Trieptr = 0;

  Hashtext(Frozenprotection) = 1187;  // "inaccessible"
  // Replaces the 0 stored earlier in this routine, so a run without a format still has a text to
  // show.
  Formatident = 1254;                 // " (no format loaded)"
  Hashtext(Frozenendwrite) = 1293;    // "endwrite"
  Setentry(Frozenendwrite, 0, Cmdoutercall, Levelone);
}

}  // namespace vok
