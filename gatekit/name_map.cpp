// Writing and reading the name map. The reader checks every row, so that an
// export never pairs a report with a map that does not belong to it
// unnoticed; the count check against the report is the caller's.
#include "gatekit/name_map.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <unordered_map>

#include "gatekit/messages.h"

void writeNameMap(std::ostream& out, const Model& model) {
  std::string text = msg::mapHeader();
  text += '\n';
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    text += std::to_string(node + 1);
    text += '\t';
    text += model.names[node];
    text += model.isFreeInput(node) ? "\tinput\n" : "\tdefined\n";
    if (text.size() > (1u << 16)) {
      out << text;
      text.clear();
    }
  }
  out << text;
}

namespace {

bool isIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0) return false;
  for (const char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  return true;
}

}  // namespace

bool readNameMap(std::istream& in, NameMap& map, ReadFailure& failure) {
  std::string line;
  std::size_t lineNumber = 0;
  auto fail = [&](std::string message) {
    failure = ReadFailure{lineNumber, 0, std::move(message)};
    return false;
  };
  std::unordered_map<std::string, std::size_t> lineOfName;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1) {
      if (line != msg::mapHeader()) return fail(msg::mapHeaderMissing());
      continue;
    }
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos)
      return fail(msg::mapRowShape());
    const std::string number = line.substr(0, tab1);
    const std::string name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string kind = line.substr(tab2 + 1);
    if (number != std::to_string(map.names.size() + 1))
      return fail(msg::mapNodeNumber(map.names.size() + 1, number));
    if (!isIdentifier(name)) return fail(msg::mapBadName(name));
    if (kind != "defined" && kind != "input") return fail(msg::mapBadKind(kind));
    const auto inserted = lineOfName.emplace(name, lineNumber);
    if (!inserted.second) return fail(msg::mapDuplicateName(name, inserted.first->second));
    map.names.push_back(name);
    map.freeInput.push_back(kind == "input");
  }
  if (in.bad()) {
    // A read error is about the file as a whole, wherever it struck.
    failure = ReadFailure{0, 0, msg::readFailed("the map could not be read to its end")};
    return false;
  }
  if (lineNumber == 0) {
    lineNumber = 1;
    return fail(msg::mapHeaderMissing());
  }
  return true;
}
