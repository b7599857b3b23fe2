// Merged rows keep the order of their first appearance, so that a listing
// projected on its first nodes reads as the full listing does; a held
// listing costs one entry per distinct projection, not per row.
#include "gatekit/projection.h"

namespace gatekit {

Merging mergingOf(const std::vector<std::size_t>& columns, std::size_t nodeCount, bool sorted) {
  // The names are distinct (the command line refuses a name given twice).
  if (columns.size() == nodeCount) return Merging::None;
  if (!sorted) return Merging::Whole;
  for (std::size_t k = 0; k < columns.size(); ++k)
    if (columns[k] != k) return Merging::Whole;
  return Merging::Adjacent;
}

void writeProjectedHeader(const model::BooleanModel& model, const std::vector<std::size_t>& columns,
                          const char* leading, bool count, RowSink& sink) {
  sink.append(leading);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k != 0) sink.put('\t');
    sink.append(model.names[columns[k]]);
  }
  if (count) sink.append("\tcount");
  sink.endRow();
}

ProjectedRows::ProjectedRows(RowSink& sink, const std::vector<std::size_t>& columns, Merging merging)
    : ProjectedRows(
          [&sink](const std::string& text, std::uint64_t count) {
            sink.append(text);
            sink.put('\t');
            sink.number(count);
            return sink.endRow();
          },
          columns, merging) {}

bool ProjectedRows::take() {
  switch (merging_) {
    case Merging::None:
      return write_(text_, 1);
    case Merging::Adjacent:
      if (openCount_ != 0 && text_ == open_) {
        ++openCount_;
        return true;
      }
      if (openCount_ != 0 && !write_(open_, openCount_)) return false;
      open_.swap(text_);
      openCount_ = 1;
      return true;
    case Merging::Whole: {
      const auto [entry, fresh] = counts_.try_emplace(text_, 0);
      if (fresh) order_.push_back(&entry->first);
      ++entry->second;
      return true;
    }
  }
  return true;
}

bool ProjectedRows::finish() {
  bool good = true;
  if (merging_ == Merging::Adjacent && openCount_ != 0) {
    good = write_(open_, openCount_);
    openCount_ = 0;
  }
  for (const std::string* text : order_)
    if (good) good = write_(*text, counts_.at(*text));
  order_.clear();
  counts_.clear();
  return good;
}

}  // namespace gatekit
