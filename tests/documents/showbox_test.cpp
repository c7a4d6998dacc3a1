// The full list display seen from a document: \showlists shows the
// contributions of the vertical list node by node in the log, within the
// breadth and depth set by the document.
#include <gtest/gtest.h>

#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

TEST(Showlists, TheContributionsAreShownNodeByNodeWithinTheBreadth) {
  Docresult r = Rundoc(Codes + R"(\scrollmode
\hrule height 1pt depth 2pt \kern 3pt \vskip 2pt plus 1fil minus 1fill
\showboxbreadth=2 \showlists
\showboxbreadth=0 \vskip-1pt\showlists
\end
)");
  EXPECT_EQ(r.status, 2) << r.terminal;
  const std::string head = "### vertical mode begun at line 0\n### contributions not yet on the page:\n"
                           "\\rule(1.0+2.0)x*\n\\kern 3.0\n";
  EXPECT_TRUE(Has(r.log, head + "etc.\nprevdepth ")) << r.log;
  // Breadth 0 or less shows five nodes of each list.
  EXPECT_TRUE(Has(r.log, head + "\\glue 2.0 plus 1.0fil minus 1.0fill\n\\glue -1.0\nprevdepth ")) << r.log;
}

}  // namespace
