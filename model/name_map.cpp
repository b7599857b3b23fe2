// Writing and reading the name map. The reader checks every row, so that an
// export never pairs a report with a map that does not belong to it
// unnoticed; the count check against the report is the caller's.
#include "model/name_map.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <ostream>

#include "model/messages.h"
#include "model/name_table.h"
#include "runtime/text_sink.h"

namespace model {

void writeNameMap(std::ostream& out, const BooleanModel& model) {
  TextSink sink(out);
  sink.append(msg::mapHeader(), std::strlen(msg::mapHeader()));
  sink.put('\n');
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    sink.number(node + 1);
    sink.put('\t');
    sink.append(model.names[node]);
    if (model.isFreeInput(node))
      sink.append("\tinput\n", 7);
    else
      sink.append("\tdefined\n", 9);
  }
}

bool isNodeName(const std::string& name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

bool readsAsConstant(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "true" || lower == "false";
}

bool readNameMap(std::istream& in, NameMap& map, reading::ReadFailure& failure) {
  std::string line;
  std::size_t lineNumber = 0;
  auto fail = [&](std::string message) {
    failure = reading::ReadFailure{reading::FailureKind::Malformed, failure.file, lineNumber, 0,
                                   std::move(message)};
    return false;
  };
  NameTable seen;  // the names so far; name k is in row k + 1, line k + 2
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1 && line.rfind(reading::msg::kByteOrderMark, 0) == 0)
      line.erase(0, reading::msg::kByteOrderMark.size());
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
    if (!isNodeName(name)) return fail(msg::mapBadName(name));
    if (kind != "defined" && kind != "input") return fail(msg::mapBadKind(kind));
    const std::uint32_t earlier = seen.intern(name);
    if (earlier < map.names.size()) return fail(msg::mapDuplicateName(name, earlier + 2));
    map.names.push_back(name);
    map.freeInput.push_back(kind == "input");
  }
  if (in.bad()) {
    // A read error is about the file as a whole, wherever it struck.
    failure = reading::ReadFailure{reading::FailureKind::Unreadable, failure.file, 0, 0,
                                   reading::msg::readError("the map")};
    return false;
  }
  if (lineNumber == 0) {
    lineNumber = 1;
    return fail(msg::mapHeaderMissing());
  }
  return true;
}

}  // namespace model
