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
#include "runtime/fd_streams.h"
#include "runtime/text_sink.h"

namespace model {

void writeNameMap(std::ostream& out, const BooleanModel& model) {
  const std::vector<SbmlNote>& notes = model.sbmlNotes;
  bool columns = false;  // the label and compartment columns
  for (const SbmlNote& note : notes) columns = columns || !note.label.empty() || !note.compartment.empty();
  runtime::TextSink sink(out);
  const char* header = columns ? msg::mapHeaderWithNotes() : msg::mapHeader();
  sink.append(header, std::strlen(header));
  sink.put('\n');
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    sink.number(node + 1);
    sink.put('\t');
    sink.append(model.names[node]);
    const bool constant = node < notes.size() && notes[node].constant;
    sink.append(model.isFreeInput(node) ? "\tinput" : constant ? "\tconstant" : "\tdefined");
    if (columns) {
      sink.put('\t');
      sink.append(notes[node].label);
      sink.put('\t');
      sink.append(notes[node].compartment);
    }
    sink.put('\n');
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
  NameTable seen;                        // the names so far; name k is in row k + 1, line k + 2
  bool columns = false;                  // the header with the label and compartment columns
  std::vector<SbmlNote> notes;           // per row
  bool noted = false;                    // some row has a note
  while (runtime::readLine(in, line)) {  // exhausted memory is no failed read
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1 && line.rfind(reading::msg::kByteOrderMark, 0) == 0)
      line.erase(0, reading::msg::kByteOrderMark.size());
    if (lineNumber == 1) {
      if (line == msg::mapHeaderWithNotes())
        columns = true;
      else if (line != msg::mapHeader())
        return fail(msg::mapHeaderMissing());
      continue;
    }
    // The row's fields: 3, or 5 under the header with notes.
    std::string field[5];
    std::size_t fields = 0, begin = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', begin);
      if (fields == 5) return fail(columns ? msg::mapRowShapeWithNotes() : msg::mapRowShape());
      field[fields++] = line.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin);
      if (tab == std::string::npos) break;
      begin = tab + 1;
    }
    if (fields != (columns ? 5u : 3u))
      return fail(columns ? msg::mapRowShapeWithNotes() : msg::mapRowShape());
    const std::string& number = field[0];
    const std::string& name = field[1];
    const std::string& kind = field[2];
    if (number != std::to_string(map.names.size() + 1))
      return fail(msg::mapNodeNumber(map.names.size() + 1, number));
    if (!isNodeName(name)) return fail(msg::mapBadName(name));
    if (kind != "defined" && kind != "input" && kind != "constant") return fail(msg::mapBadKind(kind));
    if (columns && !field[4].empty() && !isNodeName(field[4])) return fail(msg::mapBadCompartment(field[4]));
    const std::uint32_t earlier = seen.intern(name);
    if (earlier < map.names.size()) return fail(msg::mapDuplicateName(name, earlier + 2));
    map.names.push_back(name);
    map.freeInput.push_back(kind == "input");
    notes.push_back({columns ? field[3] : "", columns ? field[4] : "", kind == "constant"});
    noted = noted || columns || kind == "constant";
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
  if (noted) map.sbmlNotes = std::move(notes);
  return true;
}

}  // namespace model
