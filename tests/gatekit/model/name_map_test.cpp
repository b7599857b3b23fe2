// Tests of the name map: what import writes for a model (targets first, then
// free inputs in order of first use), and every row that the reader turns
// away, with its exact message and line.
#include <gtest/gtest.h>

#include <sstream>

#include "model/model_reader.h"
#include "model/name_map.h"

namespace {

TEST(NameMap, ListsTargetsThenFreeInputs) {
  std::istringstream in("Z, b & a\na, a\nY, Z | c\n");
  model::BooleanModel model;
  reading::ReadFailure failure;
  ASSERT_TRUE(model::readModel(in, model::ModelFormat::Bnet, model, failure)) << failure.message;
  std::ostringstream out;
  model::writeNameMap(out, model);
  EXPECT_EQ(out.str(),
            "node\tname\tkind\n1\tZ\tdefined\n2\ta\tdefined\n3\tY\tdefined\n"
            "4\tb\tinput\n5\tc\tinput\n");
}

TEST(NameMap, ReadsRowsWithCrLfAfterAByteOrderMark) {
  std::istringstream in("\xEF\xBB\xBFnode\tname\tkind\r\n1\tA\tdefined\r\n2\tB\tinput\r\n");
  model::NameMap map;
  reading::ReadFailure failure;
  ASSERT_TRUE(model::readNameMap(in, map, failure)) << reading::locate(failure);
  // Both vectors are indexed by node number minus 1, so row 2, B, is entry 1 in each. A byte order
  // mark left in place would spoil the header, and a CR left in place would spoil the kind.
  EXPECT_EQ(map.names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(map.freeInput, (std::vector<bool>{false, true}));
}

TEST(NameMap, RejectsRowsThatDoNotFit) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "map:1: expected the header 'node<TAB>name<TAB>kind'"},
      {"node name kind\n", "map:1: expected the header 'node<TAB>name<TAB>kind'"},
      {"node\tname\tkind\n1\tA\n", "map:2: expected 'node<TAB>name<TAB>kind'"},
      {"node\tname\tkind\n1\tA\tdefined\n3\tB\tinput\n", "map:3: expected node number 2 but found '3'"},
      {"node\tname\tkind\n1\tA-B\tdefined\n",
       "map:2: 'A-B' is not a name (letters, digits and '_', not starting with a digit)"},
      {"node\tname\tkind\n1\tA\tdefined\n2\tA\tinput\n", "map:3: 'A' already names the node in line 2"},
      {"node\tname\tkind\n1\tA\tfree\n", "map:2: kind must be 'defined', 'input' or 'constant', not 'free'"},
      {"node\tname\tkind\n1\tA\tdefined\n2\tB\tinput\n3\tA\tinput\n",
       "map:4: 'A' already names the node in line 2"},
      // The label and compartment columns: all five or none.
      {"node\tname\tkind\n1\tA\tdefined\t\tcyto\n", "map:2: expected 'node<TAB>name<TAB>kind'"},
      {"node\tname\tkind\tlabel\tcompartment\n1\tA\tdefined\tx\n",
       "map:2: expected 'node<TAB>name<TAB>kind<TAB>label<TAB>compartment'"},
      {"node\tname\tkind\tlabel\tcompartment\n1\tA\tdefined\tx\tc\t\n",
       "map:2: expected 'node<TAB>name<TAB>kind<TAB>label<TAB>compartment'"},
      {"node\tname\tkind\tlabel\tcompartment\n1\tA\tdefined\tx\t2c\n",
       "map:2: the compartment '2c' is not a name (letters, digits and '_', not starting with a digit)"},
      {"node\tname\tkind\n1\tA\xC3\xA9\tdefined\n",
       "map:2: 'A\\xC3\\xA9' is not a name (letters, digits and '_', not starting with a digit)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::istringstream in(c.first);
    model::NameMap map;
    reading::ReadFailure failure;
    // The name is set before reading because the reader gets a bare stream, and locate puts this
    // name ahead of the line number.
    failure.file = "map";
    ASSERT_FALSE(model::readNameMap(in, map, failure));
    EXPECT_EQ(reading::locate(failure), c.second);
    EXPECT_EQ(failure.kind, reading::FailureKind::Malformed);
  }
}

}  // namespace

// The names that .bnet would read as constants, which SBML import refuses.
TEST(NameMap, KnowsTheNamesThatReadAsConstants) {
  // Letter case does not matter, as fAlSe shows.
  for (const char* name : {"true", "false", "TRUE", "True", "fAlSe"})
    EXPECT_TRUE(model::readsAsConstant(name)) << name;
  // The whole name has to match: a longer name that contains the word, or its first letter alone,
  // stays an ordinary name.
  for (const char* name : {"truth", "true_", "untrue", "False1", "t"})
    EXPECT_FALSE(model::readsAsConstant(name)) << name;
}
