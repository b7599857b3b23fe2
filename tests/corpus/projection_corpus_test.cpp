// --nodes on every corpus model: the projected listing of fixpoints,
// trapspaces, attractors and reach equals the full listing with its columns picked
// and its equal rows merged by the few lines here (first appearance order,
// a count per row), and simulate's projected steps are the full steps'
// columns. The nodes chosen are the first two (the listing's first columns)
// and three out of order. Skipped when the shared models are absent.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_models.h"
#include "gatekit/commands.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;
using Command = int (*)(const gatekit::Arguments&, std::ostream&, std::ostream&);

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// `full` (a header, then rows) on the columns `lead` and `names`, equal rows
// merged with their number last when `merge`.
std::string projected(const std::string& full, std::size_t lead, const std::vector<std::string>& names,
                      bool merge) {
  std::istringstream in(full);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = fieldsOf(line);
  std::vector<std::size_t> picked;
  for (std::size_t k = 0; k < lead; ++k) picked.push_back(k);
  for (const std::string& name : names)
    for (std::size_t k = lead; k < header.size(); ++k)
      if (header[k] == name) picked.push_back(k);
  std::vector<std::string> rows;
  std::map<std::string, std::size_t> counts;
  auto pick = [&](const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t k = 0; k < picked.size(); ++k) row += (k ? "\t" : "") + fields.at(picked[k]);
    return row;
  };
  const std::string head = pick(header) + (merge ? "\tcount" : "");
  while (std::getline(in, line)) {
    const std::string row = pick(fieldsOf(line));
    if (!merge || counts[row]++ == 0) rows.push_back(row);
  }
  std::string text = head + "\n";
  for (const std::string& row : rows) text += row + (merge ? "\t" + std::to_string(counts[row]) : "") + "\n";
  return text;
}

class Projection : public testing::TestWithParam<std::string> {};

TEST_P(Projection, IsTheFullListingPickedAndMerged) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const std::string model = std::string(CORPUS_MODELS_DIR) + "/" + GetParam() + ".bnet";
  std::ostringstream headerOut, headerErr;
  ASSERT_EQ(
      gatekit::runSimulate({model, "--quiet", "--update", "sync", "--steps", "0"}, headerOut, headerErr), 0);
  std::vector<std::string> names = fieldsOf(headerOut.str().substr(0, headerOut.str().find('\n')));
  names.erase(names.begin(), names.begin() + 2);  // run, step
  if (names.size() < 3) GTEST_SKIP() << "fewer than three nodes";
  const std::vector<std::vector<std::string>> choices = {{names[0], names[1]},
                                                         {names[names.size() / 2], names.back(), names[0]}};

  struct Listing {
    Command run;
    gatekit::Arguments args;
    std::size_t lead;  // columns before the nodes'
    bool merge;
    std::size_t maxNodes;  // larger models are left out
  };
  const Listing listings[] = {
      {gatekit::runFixpoints, {"--limit", "1000"}, 0, true, 100000},
      {gatekit::runTrapspaces, {"--limit", "500"}, 0, true, 100000},
      {gatekit::runTrapspaces, {"--max", "--limit", "200"}, 0, true, 100000},
      {gatekit::runAttractors, {"--update", "sync", "--limit", "10"}, 2, true, 40},
      {gatekit::runReach, {"--update", "async", "--init", names.back() + "=1"}, 2, true, 40},
      {gatekit::runSimulate,
       {"--update", "async", "--init", "random", "--runs", "3", "--steps", "200"},
       2,
       false,
       100000},
  };
  for (const Listing& listing : listings) {
    if (names.size() > listing.maxNodes) continue;
    gatekit::Arguments args{model, "--quiet"};
    args.insert(args.end(), listing.args.begin(), listing.args.end());
    std::ostringstream fullOut, fullErr;
    const int status = listing.run(args, fullOut, fullErr);
    for (const std::vector<std::string>& choice : choices) {
      std::string list;
      for (const std::string& name : choice) list += (list.empty() ? "" : ",") + name;
      SCOPED_TRACE(args[2] + " --nodes " + list);
      gatekit::Arguments projectedArgs = args;
      projectedArgs.push_back("--nodes");
      projectedArgs.push_back(list);
      std::ostringstream out, err;
      EXPECT_EQ(listing.run(projectedArgs, out, err), status);
      EXPECT_EQ(out.str(), projected(fullOut.str(), listing.lead, choice, listing.merge));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Projection, testing::ValuesIn(corpusModels()), caseName);

}  // namespace
