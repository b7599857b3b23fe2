// The Python module: a model read as Gatekit's commands read it, its
// functions, its steady states (listed, as an array, counted), its trap
// spaces, attractors and simulated runs, its conversions and its summary, each computed by the same steps as
// the command (gatekit/model_step.h, gatekit/network_step.h), so that every answer equals the command's
// output. Errors become Python exceptions with the commands' messages, in Python's words where they name an
// argument; paths are what open() takes. Long work runs without the GIL and stops on Ctrl-C (python/work.h).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "attractors/attractors.h"
#include "bdds/package.h"
#include "fixpoints/count.h"
#include "fixpoints/enumerate.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/network_step.h"
#include "gatekit/options.h"
#include "gatekit/projection.h"
#include "gatekit/text_streams.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "python/listing.h"
#include "python/work.h"
#include "reading/messages.h"
#include "reading/read_failure.h"
#include "screen/screen.h"
#include "screen/workers.h"
#include "simulation/simulate.h"
#include "summary/model_summary.h"
#include "trapspaces/trapspaces.h"

namespace pygatekit {

namespace {

namespace py = pybind11;
// The steps and rules of the commands, which the module shares.
using namespace gatekit;
using namespace pybind11::literals;

// Failures of the work, thrown on the worker thread and turned into Python
// exceptions on the caller's (registerExceptions).
struct ModelFailure {
  // The reader's own account of the failure. readFrom() fills in `file` before it throws, since
  // reading::locate() builds the message from it, and a line or column of 0 means that no place is
  // known.
  reading::ReadFailure failure;
  // The path for the exception's `path` attribute, kept apart from failure.file, which holds the
  // name shown in the message. It is empty for a text given to parse().
  std::optional<std::string> path;
};
// A file that could not be opened. The translator turns it into the OSError subclass that belongs
// to the error number, as Python's own open() would.
struct FileFailure {
  // The value of errno at the failure. errno belongs to one thread, so the number has to travel
  // inside the exception to reach the thread that raises the Python error.
  int error;
  std::string path;
};
// Input that opened but could not be read, or a step that reported the same. It becomes an OSError
// with the message alone, without an error number.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A name in fix=, init=, nodes= or phenotype= that the model does not have. It becomes a KeyError,
// whereas a known name used wrongly is a UsageProblem and so a ValueError.
struct UnknownName : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// An argument with a value that the call cannot take. It becomes a ValueError whose text goes
// through textOf(), so that bytes that are not UTF-8 in a quoted name do not spoil the message.
struct UsageProblem : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
// An analysis that stopped at a resource limit: an attractor search after
// its rows, a count of steady states whose BDDs outgrew their limits.
struct ResourceLimit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Python's wording of the argument rules.
std::string unknownFixedNode(const std::string& name) {
  return "fix= names " + reading::msg::quoted(name) + ", which is no node of the model";
}
std::string contradictoryFix(const std::string& name) {
  return "fix= holds " + reading::msg::quoted(name) + " at both 0 and 1";
}
constexpr const char* kCountGivesUp =
    "count_fixpoints() gives up: its BDDs outgrow their limits (list the states with fixpoints(), or hold "
    "inputs with fix=)";

// A text of the libraries as a str. File names in it are the file system's
// bytes, which need not be UTF-8: they come back as os.fsdecode gives them.
py::str textOf(const std::string& text) {
  // The decoding call returns a new reference, hence steal and not borrow. On POSIX systems a byte
  // that does not decode becomes a lone surrogate, which os.fsencode turns back into the same
  // byte.
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<py::ssize_t>(text.size())));
}

// A path as open() takes it (str, bytes or os.PathLike), as the file
// system's bytes.
std::string fileSystemPath(const py::object& path) {
  // os.fsencode resolves an os.PathLike and raises TypeError for anything that is no path. It is a
  // Python call, so it has to happen here, with the GIL held, before load() hands the work over.
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  // The conversion keeps the full length, null bytes included, and so lets the check below see
  // them. A C string would already have ended at the first one.
  std::string bytes = encoded;
  // The system would read the name only up to the byte.
  if (bytes.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  return bytes;
}

// What the commands write on their error stream, without the last newline.
std::string messageOf(const std::ostringstream& err) {
  // All newlines at the end go, not just one: "a\n\n" gives "a". A step that wrote nothing gives
  // an empty text, which the loop leaves alone.
  std::string text = err.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Ends a step that failed with the exception its kind of failure calls for
// and the message it wrote. The module checks its arguments first, so a
// failure here is the module's own fault but for a file.
void check(gatekit::StepOutcome outcome, const std::ostringstream& err) {
  // Usage and Unreadable have Python exceptions of their own. Malformed and BuildFailed leave the
  // switch and end as a std::runtime_error, which pybind11 raises as RuntimeError.
  switch (outcome.failure()) {
    case gatekit::Failure::None:
      return;
    case gatekit::Failure::Usage:
      throw UsageProblem(messageOf(err));
    case gatekit::Failure::Unreadable:
      throw Unreadable(messageOf(err));
    case gatekit::Failure::Malformed:
    case gatekit::Failure::BuildFailed:
      break;
  }
  throw std::runtime_error(messageOf(err));
}

// One reference that is owned for the life of the process and set by registerExceptions() before
// anything can throw. Being a raw pointer, it has no destructor that could run after the
// interpreter has ended.
PyObject* gModelError = nullptr;

void registerExceptions(py::module_& module) {
  // These become attributes of the class itself, so a ModelError raised by hand in Python code
  // also has path, line and column, all None. The translator below sets them on the single
  // exception object.
  py::dict defaults("path"_a = py::none(), "line"_a = py::none(), "column"_a = py::none());
  gModelError = PyErr_NewExceptionWithDoc(
      "gatekit.ModelError",
      "A model that the readers turn away. The message is the one the commands write; `path` is the file "
      "(None for a text given to parse()), `line` and `column` the place (1-based), None where the "
      "failure concerns the file as a whole.",
      PyExc_ValueError, defaults.ptr());
  // A null result means that Python has already set the error. Throwing error_already_set passes
  // that error on, and the import fails with it.
  if (gModelError == nullptr) throw py::error_already_set();
  // The module takes a reference of its own here, and the one in gModelError stays with the
  // translator. The exception thus remains usable even if someone deletes the name from the
  // module.
  module.add_object("ModelError", py::handle(gModelError));
  // pybind11 keeps a translator as a plain function pointer, so the lambda can capture nothing and
  // reaches the exception class through the global.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      // Throwing again is how the type is found. What none of the handlers below takes leaves the
      // lambda and goes on to the translators registered earlier, pybind11's own among them, which
      // for instance turn a std::runtime_error into RuntimeError.
      if (thrown) std::rethrow_exception(thrown);
    } catch (const ModelFailure& model) {
      const reading::ReadFailure& failure = model.failure;
      // The exception object is built first, by calling the class, because the three attributes
      // must be set on the instance before it is raised.
      py::object error = py::reinterpret_borrow<py::object>(gModelError)(textOf(reading::locate(failure)));
      error.attr("path") = model.path ? py::object(textOf(*model.path)) : py::object(py::none());
      // The reader counts lines and columns from 1 and uses 0 for no place, which Python callers
      // see as None. The SBML reader, for one, gives a line but no column.
      error.attr("line") = failure.line == 0 ? py::object(py::none()) : py::object(py::int_(failure.line));
      error.attr("column") =
          failure.column == 0 ? py::object(py::none()) : py::object(py::int_(failure.column));
      PyErr_SetObject(gModelError, error.ptr());
    } catch (const FileFailure& file) {
      // The call below reads errno of this thread, so the saved number is put back right before
      // it. ENOENT, for example, then gives FileNotFoundError.
      errno = file.error;
      PyErr_SetFromErrnoWithFilename(PyExc_OSError, file.path.c_str());
    } catch (const Unreadable& unreadable) {
      PyErr_SetObject(PyExc_OSError, textOf(unreadable.what()).ptr());
    } catch (const UnknownName& name) {
      // str() of a KeyError with one argument shows its repr, so users see this message in quotes.
      // Code that wants the bare text takes args[0].
      PyErr_SetObject(PyExc_KeyError, textOf(name.what()).ptr());
    } catch (const UsageProblem& problem) {
      PyErr_SetObject(PyExc_ValueError, textOf(problem.what()).ptr());
    } catch (const ResourceLimit& limit) {
      PyErr_SetObject(PyExc_MemoryError, textOf(limit.what()).ptr());
    } catch (const bdds::TableFull& full) {
      PyErr_SetString(PyExc_MemoryError, full.what());
    }
  });
}

// A model as the readers give it; the fixes of a call make a changed copy.
struct Model {
  // Shared and const: each listing's producer keeps a copy of this pointer, so a listing goes on
  // working after the Python Model is gone, and worker threads may read the model while other
  // calls use it. Nothing may change it in place; withFixes() makes a copy.
  std::shared_ptr<const model::BooleanModel> model;
  std::optional<std::string> path;  // the file system's bytes
};

// libSBML and its XML parser set themselves up on their first use, which
// is not safe on two threads at once. A child of fork gets it free: the
// thread that held it is not there.
std::mutex gSbmlMutex;
// The old mutex is overwritten, neither unlocked nor destroyed: it may be locked by a thread that
// the child does not have, and only that thread could unlock it. At this moment the child has only
// the thread that forked, so nobody else can be using it.
void freeSbmlInChild() { new (&gSbmlMutex) std::mutex(); }

// Both callers run this inside runReleased(), so it touches no Python object: it works on C++
// values only and reports trouble by C++ exceptions, which the translator converts later.
model::BooleanModel readFrom(std::istream& in, model::ModelFormat format, const std::string& shownAs,
                             const std::optional<std::string>& path) {
  model::BooleanModel model;
  reading::ReadFailure failure;
  // The lock is created open and taken for SBML only, so the text formats can be read on several
  // threads at once. Once taken it is held until the function returns or throws, which covers the
  // whole of readModel().
  std::unique_lock<std::mutex> lock(gSbmlMutex, std::defer_lock);
  if (format == model::ModelFormat::Sbml) lock.lock();
  if (!model::readModel(in, format, model, failure)) {
    // Set before locate() is called in either branch, since the readers leave the file for the
    // caller to name. The message then shows `shownAs`, while `path` goes untouched into the
    // exception's attribute.
    failure.file = shownAs;
    // A stream that fails while it is read is trouble with the file and not with the model, hence
    // an OSError in Python and not a ModelError.
    if (failure.kind == reading::FailureKind::Unreadable) throw Unreadable(reading::locate(failure));
    throw ModelFailure{failure, path};
  }
  return model;
}

// Finds the format for load(), from format= where it is given and else from the path. "format=" is
// how the option is named in `problem`, so the message speaks of the Python argument and not of a
// command's option.
model::ModelFormat formatOf(const std::string& path, const std::optional<std::string>& format) {
  model::ModelFormat chosen;
  std::string problem;
  if (!modelFormatOf(path, format.value_or(""), "format=", chosen, problem)) throw UsageProblem(problem);
  return chosen;
}

// Checks every argument with the GIL held and reduces the path to bytes; only then is the file
// opened and read without the GIL. A wrong argument is therefore reported before the file is
// touched.
Model load(const py::object& file, const std::optional<std::string>& format) {
  const std::string path = fileSystemPath(file);
  if (format && format->empty())
    throw UsageProblem(gatekit::msg::unknownFormat("", model::modelFormatChoices()));
  // A command reads standard input for "-"; here a text is given to parse().
  if (path == gatekit::kStandardInputName)
    throw UsageProblem("load() reads a file; give the text to parse()");
  const model::ModelFormat chosen = formatOf(path, format);
  Model result;
  // Stored as the bytes given and not as the shown name, so that Model.path decodes to what
  // os.fsdecode would give for the caller's path.
  result.path = path;
  // The lambda works on this function's locals by reference, so it relies on runReleased() not
  // returning while the work still runs. The same holds for the other runReleased() calls in the
  // module.
  runReleased([&](const runtime::StopFlag&) {
    gatekit::InputFile in;
    // A braced list is evaluated from left to right, so errno is read before the path is copied.
    // In the other order, the copy's allocation could change errno first.
    if (!in.open(path)) throw FileFailure{errno, path};
    result.model = std::make_shared<model::BooleanModel>(
        readFrom(in.stream(), chosen, gatekit::files::shownName(path), path));
  });
  return result;
}

Model parse(const std::string& text, const std::string& format) {
  model::ModelFormat chosen;
  // A text has no file extension to go by, so the format must be a known name; load() can fall
  // back on the path instead.
  if (!model::modelFormatFromName(format, chosen))
    throw UsageProblem(gatekit::msg::unknownFormat(format, model::modelFormatChoices()));
  Model result;
  runReleased([&](const runtime::StopFlag&) {
    gatekit::TextInBuf buffer(text);
    std::istream in(&buffer);
    // "<string>" takes the place of the file name in messages, as in Python's own errors for code
    // given as text. The empty path makes both ModelError.path and Model.path None.
    result.model = std::make_shared<model::BooleanModel>(readFrom(in, chosen, "<string>", std::nullopt));
  });
  return result;
}

// The fixes of fix=: {name: 0 or 1} or (name, value) pairs, in their
// order. A value is 0 or 1 (True and False, or their text, as well).
// simulate()'s init= takes the same, named `arg` in the messages.
std::vector<gatekit::NodeFix> fixesOf(const py::object& fix, const std::string& arg = "fix=") {
  // The result keeps the caller's order. It has to be built with the GIL held, since every step
  // here reads Python objects.
  std::vector<gatekit::NodeFix> fixes;
  if (fix.is_none()) return fixes;
  // Anything with an items() method counts as a mapping, not only a dict. For example {"A": 1} is
  // walked as the pair ("A", 1), and a list of pairs is walked as it stands.
  const py::object pairs =
      py::isinstance<py::dict>(fix) || py::hasattr(fix, "items") ? fix.attr("items")() : fix;
  for (const py::handle pair : pairs) {
    // The cast converts and does not insist on a tuple, so the pair ["A", 1] is as good as ("A",
    // 1).
    const py::tuple both = py::reinterpret_borrow<py::object>(pair).cast<py::tuple>();
    if (both.size() != 2) throw py::value_error(arg + " takes {name: 0 or 1} or (name, value) pairs");
    if (!py::isinstance<py::str>(both[0])) throw py::type_error(arg + " takes node names as str");
    const py::handle value = both[1];
    std::string bit;
    // Integers and booleans go through PyNumber_Long, since the text of True would be "True" and
    // not "1". Other values are judged by their text: the string "1" passes, while 1.0 reads "1.0"
    // and is refused below.
    if (py::isinstance<py::bool_>(value) || py::isinstance<py::int_>(value))
      bit = py::str(py::reinterpret_steal<py::object>(PyNumber_Long(value.ptr())));  // True is 1
    else
      bit = py::str(value);
    const std::string name = both[0].cast<std::string>();
    if (bit != "0" && bit != "1")
      throw UsageProblem(arg + " holds a node at 0 or 1, not " + reading::msg::quoted(name) + " at " +
                         py::repr(value).cast<std::string>());
    const gatekit::NodeFix read{name, bit == "1"};
    // Each pair is compared with those already accepted, so a conflict is found at the later of
    // the two. The wording depends on `arg`, because the same rule serves both fix= and init=.
    if (gatekit::contradictingFix(fixes, read) != nullptr)
      throw UsageProblem(arg == "fix=" ? contradictoryFix(name)
                                       : arg + " names " + reading::msg::quoted(name) + " twice");
    fixes.push_back(read);
  }
  return fixes;
}

// The model with the fixes applied; the model itself when there are none.
// A fixed node's function becomes its constant.
std::shared_ptr<const model::BooleanModel> withFixes(const Model& model, const py::object& fix) {
  const std::vector<gatekit::NodeFix> fixes = fixesOf(fix);
  // Without fixes the caller's own model is shared and not copied, which makes the common call
  // cheap however large the model is.
  if (fixes.empty()) return model.model;
  // A full copy, since the original is shared with the Python object and perhaps with listings
  // that are reading it on their threads.
  auto fixed = std::make_shared<model::BooleanModel>(*model.model);
  for (const gatekit::NodeFix& one : fixes) {
    // nodeNamed() answers with the node count when no node has the name, so the result must be
    // compared before it is used as an index.
    const std::size_t node = model::nodeNamed(*fixed, one.name);
    if (node == fixed->nodeCount()) throw UnknownName(unknownFixedNode(one.name));
    // Only the function changes. Names, node numbers and targetCount stay as they were, so a fixed
    // node keeps its column, and a fixed free input keeps its place among the inputs.
    fixed->functions[node] = one.value ? model::kTrueExpr : model::kFalseExpr;
  }
  return fixed;
}

// limit=: None for all, else a positive int that fits the analyses' count.
std::uint64_t limitOf(const py::object& limit) {
  // In the result 0 means no limit. That is unambiguous only because a 0 given by the caller is
  // refused below.
  if (limit.is_none()) return 0;
  // bool is a subclass of int in Python, so without the second test limit=True would pass as a
  // limit of 1.
  if (!py::isinstance<py::int_>(limit) || py::isinstance<py::bool_>(limit))
    throw py::type_error("limit= takes a positive int or None");
  const unsigned long long most = PyLong_AsUnsignedLongLong(limit.ptr());
  // The call returns the largest 64-bit value on failure, but 2**64 - 1 is also a valid limit.
  // Only a pending Python error tells the two apart.
  if (most == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
    // The pending error must go before the comparison below, since calling into Python with an
    // error set is not allowed. The comparison then picks the message: -1 is called not positive,
    // 2**64 too large.
    PyErr_Clear();
    const bool negative = limit < py::int_(0);
    throw UsageProblem(std::string(negative ? "limit= takes a positive whole number, not "
                                            : "limit= takes a whole number below 2**64, not ") +
                       py::repr(limit).cast<std::string>());
  }
  if (most == 0) throw UsageProblem("limit= takes a positive whole number, not 0");
  return most;
}

// nodes=: the node columns to keep, in their order, each once, as the
// command's --nodes; nullopt for None (every node, rows not merged).
std::optional<std::vector<std::size_t>> chosenNodes(const model::BooleanModel& model,
                                                    const py::object& nodes) {
  if (nodes.is_none()) return std::nullopt;
  // A str is itself iterable, so nodes="AB" would otherwise be read as the two nodes A and B.
  if (py::isinstance<py::str>(nodes) || py::isinstance<py::bytes>(nodes))
    throw py::type_error("nodes= takes a list of node names, not a str");
  std::vector<std::size_t> chosen;
  for (const py::handle name : nodes) {
    if (!py::isinstance<py::str>(name)) throw py::type_error("nodes= takes node names as str");
    const std::string text = name.cast<std::string>();
    // The callers pass the model after withFixes(), which has the same names and numbers as the
    // original, so the columns chosen here do not depend on fix=.
    const std::size_t node = model::nodeNamed(model, text);
    if (node == model.nodeCount())
      throw UnknownName("nodes= names " + reading::msg::quoted(text) + ", which is no node of the model" +
                        gatekit::msg::didYouMean(gatekit::nearestNodeName(model, text)));
    if (std::find(chosen.begin(), chosen.end(), node) != chosen.end())
      throw UsageProblem("nodes= names " + reading::msg::quoted(text) + " twice");
    chosen.push_back(node);
  }
  // An empty list has to be refused here: a Listing takes an empty projection to mean every node,
  // so nodes=[] would quietly give all the columns.
  if (chosen.empty()) throw UsageProblem("nodes= names no node");
  return chosen;
}

// A listing's projection for nodes=: the chosen columns, and a count after
// them where rows are merged.
Listing::Projection projectionOf(const std::optional<std::vector<std::size_t>>& nodes, bool counted) {
  // Without nodes= the projection is empty and its `counted` false, whatever the caller passed for
  // `counted`. That is why callers can pass true without looking at `nodes` first.
  if (!nodes) return {};
  return {*nodes, counted};
}

// Merges rows on the chosen nodes as the command's --nodes does
// (gatekit/projection.h), into a listing's rows: `lead` bytes of leading
// values, one byte per chosen node, the count. A merged row's text is the
// leading bytes, then the nodes' bytes with a tab between each two.
class MergedRows {
 public:
  // `emit` is kept by reference and must outlive this object; the producers make both last for one
  // run. `lead` is the number of bytes before the nodes, 0 or 16 in the calls here, and `sorted`
  // says whether equal prefixes come next to each other in the input.
  MergedRows(const Listing::Emit& emit, const std::vector<std::size_t>& nodes, std::size_t nodeCount,
             bool sorted, std::size_t lead)
      : row_(lead + nodes.size() + sizeof(std::uint64_t)),
        merged_(
            [this, &emit, lead, chosen = nodes.size()](const std::string& text, std::uint64_t count) {
              // The leading part is copied by length, not up to a separator, since its raw bytes
              // can well contain a tab or a zero.
              std::memcpy(row_.data(), text.data(), lead);
              // Node k stands at lead + 2k because of the tabs in between. With no leading bytes
              // and three nodes, the values are at 0, 2 and 4 of a text of five bytes, and land in
              // cells 0, 1 and 2 of the row.
              for (std::size_t k = 0; k < chosen; ++k)
                row_[lead + k] = static_cast<std::uint8_t>(text[lead + 2 * k]);
              // The count goes in byte by byte, since its offset depends on the number of chosen
              // nodes and need not be aligned. Listing::countOf() reads it back the same way from
              // the last eight bytes of the row.
              std::memcpy(row_.data() + lead + chosen, &count, sizeof count);
              return emit(row_.data());
            },
            nodes, gatekit::mergingOf(nodes, nodeCount, sorted)) {}
  // The callback inside merged_ holds `this`, so a copy would go on writing into the row of the
  // object it was copied from.
  MergedRows(const MergedRows&) = delete;
  MergedRows& operator=(const MergedRows&) = delete;

  // One row of the full listing: its leading bytes and the byte of each
  // node. False when no more rows are wanted.
  template <typename ValueOf>
  bool add(const std::string& leading, const ValueOf& valueOf) {
    // A value travels as the raw byte 0, 1 or 2 and not as a digit, so it can never be mistaken
    // for the tab, which is byte 9, and the callback can store it in the cell as it is.
    return merged_.add(leading, [&](std::size_t node) { return static_cast<char>(valueOf(node)); });
  }
  // Ends a group of rows. The fixpoint and trap space producers call it once after the last row,
  // attractorListing() after each attractor, so the object has to accept new rows afterwards.
  bool finish() { return merged_.finish(); }

 private:
  // Declared before merged_ and so built first. One buffer serves all the rows, which is enough
  // because Listing copies each row into its batch before emit returns.
  std::vector<std::uint8_t> row_;
  gatekit::ProjectedRows merged_;
};

// Listings call this on their worker thread. What check() throws there is caught by
// Listing::produce(), kept, and thrown again by pull() on the thread that asks for rows.
fixpoints::Network networkOf(const model::BooleanModel& model) {
  fixpoints::Network network;
  std::ostringstream err;
  // `err` is passed by reference and its text is read only inside check(), after buildNetwork()
  // has written it. Passing the text itself could read it too early, as the order of the arguments
  // is not fixed.
  check(gatekit::buildNetwork(model, network, err), err);
  return network;
}

// Has three ways out: a listing merged on the chosen nodes, a plain listing, or an array filled at
// once. For the listings only the arguments are checked here; the network is built on the worker
// thread when the first row is asked for.
py::object fixpointsOf(const Model& model, const py::object& fix, const py::object& limit, bool asArray,
                       const py::object& nodes) {
  requireBddPackage();
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  const std::uint64_t most = limitOf(limit);
  const std::optional<std::vector<std::size_t>> chosen = chosenNodes(*fixed, nodes);
  // An array has one column per node and no place for the count, so a merged result cannot be
  // given as one.
  if (chosen && asArray)
    throw UsageProblem(
        "as_array= holds every node's value; take the rows that nodes= merges with as_dataframe()");
  if (chosen) {
    // The states come sorted, the first node most significant, as the
    // command's, so that their merging is the command's too.
    Listing::Producer producer = [fixed, most, columns = *chosen](const runtime::StopFlag& stop,
                                                                  const Listing::Emit& emit) {
      // Made inside the producer, so it lives exactly as long as the run and its references to
      // `emit` and `columns` stay valid. The arguments at the end say that the input is sorted and
      // has no leading bytes.
      MergedRows merged(emit, columns, fixed->nodeCount(), true, 0);
      // `most` bounds the states found and not the merged rows: with limit=10 and states that all
      // agree on the chosen nodes, the result is a single row with count 10.
      fixpoints::enumerateSteadyStates(
          networkOf(*fixed), most,
          [&](const fixpoints::State& state) {
            return merged.add("", [&](std::size_t node) { return state[node]; });
          },
          fixpoints::ListingMethod::Mixed, fixpoints::SolverMemory::Freed, &stop);
      // Needed after the last state, as the merging may still hold rows. The answer is not used,
      // since nothing follows it.
      merged.finish();
    };
    return py::cast(std::make_unique<Listing>(fixed, std::move(producer), false, "fixpoints",
                                              Listing::Leading{}, projectionOf(chosen, true)));
  }
  if (!asArray) {
    Listing::Producer producer = [fixed, most](const runtime::StopFlag& stop, const Listing::Emit& emit) {
      fixpoints::enumerateSteadyStates(
          networkOf(*fixed), most,
          [&](const fixpoints::State& state) {
            // With no leading columns and no count, a row is just one byte per node, so the
            // state's bytes serve as the row without a copy. A change to the row layout must touch
            // this line too.
            return emit(reinterpret_cast<const std::uint8_t*>(state.data()));
          },
          fixpoints::ListingMethod::Mixed, fixpoints::SolverMemory::Freed, &stop);
    };
    return py::cast(std::make_unique<Listing>(fixed, std::move(producer), false, "fixpoints"));
  }
  StateRows rows;
  // The array is filled by one call and without a listing, so nothing comes back before all states
  // are found, and all of them are in memory at once. An interrupt reaches the search through
  // `stop`.
  runReleased([&](const runtime::StopFlag& stop) {
    const fixpoints::Network network = networkOf(*fixed);
    fixpoints::enumerateSteadyStates(
        network, most,
        [&](const fixpoints::State& state) {
          rows.cells.insert(rows.cells.end(), state.begin(), state.end());
          ++rows.states;
          // The callback wants every state, so only the limit, the stop flag or the end of the
          // search finishes it.
          return true;
        },
        fixpoints::ListingMethod::Mixed, fixpoints::SolverMemory::Freed, &stop);
  });
  // Runs after the work, with the GIL held again. The cells are moved and not copied, and no
  // states at all give an array of shape (0, nodes).
  return arrayOf(std::move(rows), fixed->nodeCount());
}

std::unique_ptr<Listing> trapSpacesOf(const Model& model, const std::string& kind, const py::object& fix,
                                      const py::object& limit, const py::object& nodes) {
  // Checked first, because the choice below treats everything other than "max" as minimal.
  if (kind != "min" && kind != "max")
    throw UsageProblem("kind= takes 'min' or 'max', not " + reading::msg::quoted(kind));
  requireBddPackage();
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  trapspaces::Options options;
  options.kind = kind == "max" ? trapspaces::Kind::Maximal : trapspaces::Kind::Minimal;
  options.limit = limitOf(limit);
  const std::optional<std::vector<std::size_t>> chosen = chosenNodes(*fixed, nodes);
  // The producer runs after this function has returned, so it captures its own copies; sharing
  // `fixed` keeps the model alive for as long as the listing exists.
  Listing::Producer producer = [fixed, options, chosen](const runtime::StopFlag& stop,
                                                        const Listing::Emit& emit) {
    trapspaces::Options search = options;
    // The stop flag belongs to the Listing, which does not exist yet when `options` is filled. The
    // pointer is therefore set in a copy made at the start of the run.
    search.stop = &stop;
    if (chosen) {
      // Sorted, the first node most significant, as the command's.
      MergedRows merged(emit, *chosen, fixed->nodeCount(), true, 0);
      trapspaces::listTrapSpaces(*fixed, search, [&](const trapspaces::Subspace& space) {
        return merged.add("", [&](std::size_t node) { return cellOf(space[node]); });
      });
      // Passes on what the merging still holds; leaving without it could lose the last merged
      // rows.
      merged.finish();
      return;
    }
    // One row is used again for every trap space. That works because the listing copies it before
    // emit returns.
    std::vector<std::uint8_t> row(fixed->nodeCount());
    trapspaces::listTrapSpaces(*fixed, search, [&](const trapspaces::Subspace& space) {
      for (std::size_t column = 0; column < row.size(); ++column) row[column] = cellOf(space[column]);
      return emit(row.data());
    });
  };
  // `true` announces that cells may hold kFree, which makes dataframe() replace 2 by '*'. For
  // steady states this flag is false, and that step is skipped.
  return std::make_unique<Listing>(fixed, std::move(producer), true, "trap_spaces", Listing::Leading{},
                                   projectionOf(chosen, true));
}

// Model.attractors() and Model.simulate(): the rows of Gatekit attractors
// and Gatekit simulate, from the same engines with the same settings, as
// listings whose rows lead with (attractor, size) or (run, step).

simulation::Update updateOf(const std::string& update) {
  // The argument has no default in the module's methods that use it, so every caller names the
  // scheme. Once this test has passed, anything but "sync" can only be "async".
  if (update != "sync" && update != "async")
    throw UsageProblem("update= takes 'sync' or 'async', not " + reading::msg::quoted(update));
  return update == "sync" ? simulation::Update::Sync : simulation::Update::Async;
}

// A whole number argument such as steps=: an int from 0 (or 1) below 2**64.
std::uint64_t wholeOf(const py::object& value, const char* name, bool zero) {
  // The rules are those of limitOf(), but the argument's name is part of every message and `zero`
  // says whether 0 is allowed: it is for steps, seed and max_states, not for runs or bdd_nodes.
  const std::string shown = std::string(name) + "=";
  if (!py::isinstance<py::int_>(value) || py::isinstance<py::bool_>(value))
    throw py::type_error(shown + " takes an int");
  const unsigned long long number = PyLong_AsUnsignedLongLong(value.ptr());
  // As in limitOf(), the largest 64-bit value is a failure only if a Python error is pending, so
  // seed=2**64 - 1 is accepted.
  if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
    PyErr_Clear();
    if (value < py::int_(0))
      throw UsageProblem(shown + " takes a whole number, not " + py::repr(value).cast<std::string>());
    throw UsageProblem(shown + " takes a whole number below 2**64, not " +
                       py::repr(value).cast<std::string>());
  }
  if (number == 0 && !zero) throw UsageProblem(shown + " takes a positive whole number, not 0");
  return number;
}

// Appends a leading column's value to a row.
void putLeading(std::vector<std::uint8_t>& row, std::size_t column, std::uint64_t value) {
  // Written in the machine's byte order, which Listing::leadingValue() reads back with the same
  // offsets. The row must already be long enough, since nothing is resized here.
  std::memcpy(row.data() + column * sizeof value, &value, sizeof value);
}

// The attractor search of attractors() or reach(): the model with its
// fixes, and its settings but for the stop flag.
using AttractorSearch = std::function<attractors::Result(const attractors::Settings& settings)>;

// The rows of Gatekit attractors or Gatekit reach (`kind`, attractors or
// reach, names the call in its messages) from `find`: those whose place is
// final as they are proven, the rest at the end; merged within each
// attractor on `chosen`, as --nodes merges them.
std::unique_ptr<Listing> attractorListing(std::shared_ptr<const model::BooleanModel> fixed,
                                          const attractors::Settings& settings,
                                          const std::optional<std::vector<std::size_t>>& chosen,
                                          const std::string& kind, AttractorSearch find) {
  // The sizes in decimal, by attractor: written by the worker before the
  // rows that name them, read by the caller.
  struct Sizes {
    // The worker may add a size while a caller looks one up, and adding can move the whole vector,
    // so both sides take this lock.
    std::mutex mutex;
    // An exact number of states can be beyond 64 bits and would not fit a leading column. The row
    // therefore carries an index into this list, and the text is turned into a Python int when the
    // row is read.
    std::vector<std::string> decimal;
  };
  // Shared by the producer on the worker thread and by the function that makes the Python values,
  // and kept alive by whichever of them lives longer.
  auto sizes = std::make_shared<Sizes>();
  Listing::Producer producer = [fixed, settings, sizes, chosen, kind, find](const runtime::StopFlag& stop,
                                                                            const Listing::Emit& emit) {
    // The settings are copied for each run, because the stop flag and the callback put into them
    // refer to objects of this run only.
    attractors::Settings search = settings;
    search.stop = &stop;
    const std::size_t nodes = fixed->nodeCount();
    constexpr std::size_t lead = 2 * sizeof(std::uint64_t);
    std::vector<std::uint8_t> row(lead + nodes);
    // Points into `row`, which is never resized after this, so the pointer holds for the whole
    // run.
    std::uint8_t* values = row.data() + lead;
    // The number of attractors written so far, both during the search and after it. It serves as
    // the attractor's number, less one, and as its index in `sizes`.
    std::size_t written = 0;
    bool wanted = true;  // until the listing takes no more rows
    // Optional because it exists only where nodes= is given. It is built in place, as it can be
    // neither copied nor moved.
    std::optional<MergedRows> merged;
    // The rows of one attractor that agree on the chosen nodes are one;
    // those of two attractors never are (the command's Merging::Whole).
    if (chosen) merged.emplace(emit, *chosen, nodes, false, lead);
    // The leading values must already be in `row`, since both ways take them from there. The
    // string gets its length explicitly because the sixteen bytes are mostly zeros, at which a C
    // string would end.
    const auto putRow = [&](const auto& valueOf) {
      if (merged) return merged->add(std::string(reinterpret_cast<const char*>(row.data()), lead), valueOf);
      for (std::size_t node = 0; node < nodes; ++node) values[node] = valueOf(node);
      return emit(row.data());
    };
    // Each attractor's rows, as the command writes them: its states, or its
    // enclosing subspace.
    const auto write = [&](const attractors::Attractor& attractor) {
      // The search may report further attractors after the listing has refused a row, and this
      // callback has no result to tell it so. Those are dropped here.
      if (!wanted) return;
      {
        // The size has to be in the list before any row that points at it is handed over, since
        // the caller may read that row at once. It lands at index `written`, because both grow by
        // one per attractor.
        const std::lock_guard<std::mutex> lock(sizes->mutex);
        sizes->decimal.push_back(attractor.size);
      }
      // For the third attractor, `written` is 2: the first column gets its number 3, the second
      // the index 2 of its size.
      putLeading(row, 0, written + 1);
      putLeading(row, 1, written);
      ++written;
      // An attractor without listed states, such as one with more than max_states, becomes one row
      // from its enclosing subspace, where cellOf() turns a free node into 2.
      if (attractor.states.empty()) {
        wanted = putRow([&](std::size_t node) { return cellOf(attractor.subspace[node]); });
      } else {
        for (const attractors::State& state : attractor.states)
          if (!(wanted = putRow([&](std::size_t node) { return static_cast<std::uint8_t>(state[node]); })))
            break;
      }
      // Closes the group after each attractor, so that rows of two attractors are never merged
      // even if their nodes agree. The result counts as well: a refusal here stops all that
      // follows.
      if (merged && wanted) wanted = merged->finish();
    };
    // Those whose place is final come during the search.
    search.proven = write;
    // search.proven holds a copy of `write`, but the lambda captured its variables by reference,
    // so rows written during the search count in the same `written` and `wanted`.
    const attractors::Result result = find(search);
    // This relies on the attractors reported during the search being the first of the result, in
    // the same order. If two of five were reported, the loop writes those at 2, 3 and 4.
    for (std::size_t k = written; k < result.attractors.size() && wanted; ++k) write(result.attractors[k]);
    // A caller who has enough rows gets no error: the limit matters only while more rows are
    // wanted and might be missing.
    if (wanted && result.outcome == attractors::Outcome::ResourceLimit) {
      // The message is the command's, so it is adapted for Python below: the option's name becomes
      // the argument's, and a leading "INCOMPLETE: " is cut off, since the exception itself says
      // that much.
      std::string message = gatekit::msg::stoppedAtResource(result.limitReached, search.nodeLimit);
      const std::string option = "--bdd-nodes";
      if (const std::size_t at = message.find(option); at != std::string::npos)
        message.replace(at, option.size(), "bdd_nodes=");
      const std::string incomplete = "INCOMPLETE: ";
      if (message.compare(0, incomplete.size(), incomplete) == 0) message.erase(0, incomplete.size());
      throw ResourceLimit(kind + "() " + message);
    }
  };
  Listing::Leading leading{{"attractor", "size"},
                           [sizes](std::size_t column, std::uint64_t value) -> py::object {
                             // Column 0 is the attractor's number as stored. Only column 1 needs a
                             // look into `sizes`, where `value` is an index and not the size.
                             if (column == 0) return py::int_(value);
                             std::string size;
                             {
                               // Taken with the GIL held. That cannot lock up, since the worker
                               // holds this mutex for one push_back only and never waits for the
                               // GIL in the meantime.
                               const std::lock_guard<std::mutex> lock(sizes->mutex);
                               size = sizes->decimal[value];
                             }
                             // An attractor whose states were not counted has no size.
                             if (size == attractors::kUncountedSize) return py::none();
                             // The size is read as decimal text because it may exceed every C++
                             // integer type; a Python int has no such bound. The call gives a new
                             // reference, which is stolen below.
                             PyObject* number = PyLong_FromString(size.c_str(), nullptr, 10);
                             if (number == nullptr) throw py::error_already_set();
                             return py::reinterpret_steal<py::object>(number);
                           }};
  return std::make_unique<Listing>(fixed, std::move(producer), true, kind, std::move(leading),
                                   projectionOf(chosen, true));
}

// The settings that attractors() and reach() share, as the commands read
// --update, --limit, --max-states and --bdd-nodes.
attractors::Settings attractorSettings(const std::string& update, const py::object& limit,
                                       const py::object& maxStates, const py::object& bddNodes) {
  // stop and proven stay unset here; each run of a producer sets them in its own copy. With
  // bdd_nodes=None the node limit keeps the default that attractors::Settings gives it.
  attractors::Settings settings;
  settings.update = updateOf(update);
  settings.limit = limitOf(limit);
  settings.maxStates = wholeOf(maxStates, "max_states", true);
  // Beyond what an int counts, the limit is what memory allows.
  if (!bddNodes.is_none())
    settings.nodeLimit =
        static_cast<int>(std::min<std::uint64_t>(wholeOf(bddNodes, "bdd_nodes", false), INT_MAX));
  return settings;
}

std::unique_ptr<Listing> attractorsOf(const Model& model, const std::string& update, const py::object& fix,
                                      const py::object& limit, const py::object& maxStates,
                                      const py::object& bddNodes, const py::object& nodes) {
  // All arguments are read here, with the GIL held, so a bad one is reported by the call itself.
  // The search starts only when the first row is asked for.
  const attractors::Settings settings = attractorSettings(update, limit, maxStates, bddNodes);
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  const std::optional<std::vector<std::size_t>> chosen = chosenNodes(*fixed, nodes);
  return attractorListing(fixed, settings, chosen, "attractors", [fixed](const attractors::Settings& search) {
    return attractors::findAttractors(*fixed, search);
  });
}

// The start of reach(): init= as simulate() reads it (every other node at
// 0), a node that fix= holds at its value, as Gatekit reach starts.
attractors::State startOf(const model::BooleanModel& fixed, const py::object& init,
                          const std::vector<gatekit::NodeFix>& fixes) {
  // None is refused since a start must be given, and a str because iterating it would yield
  // characters. That includes "random", which simulate() takes but reach() does not.
  if (init.is_none() || py::isinstance<py::str>(init))
    throw UsageProblem("init= takes {name: 0 or 1} or (name, value) pairs, not " +
                       py::repr(init).cast<std::string>());
  attractors::State start(fixed.nodeCount(), 0);
  for (const gatekit::NodeFix& value : fixesOf(init, "init=")) {
    const std::size_t node = model::nodeNamed(fixed, value.name);
    if (node == fixed.nodeCount())
      throw UnknownName("init= names " + reading::msg::quoted(value.name) +
                        ", which is no node of the model");
    start[node] = value.value ? 1 : 0;
  }
  // Applied after init=, so a fixed node wins: init={"A": 0} with fix={"A": 1} starts with A at 1.
  // The index needs no check, since withFixes() has already refused unknown names in fix=.
  for (const gatekit::NodeFix& one : fixes) start[model::nodeNamed(fixed, one.name)] = one.value ? 1 : 0;
  return start;
}

std::unique_ptr<Listing> reachOf(const Model& model, const std::string& update, const py::object& init,
                                 const py::object& fix, const py::object& limit, const py::object& maxStates,
                                 const py::object& bddNodes, const py::object& nodes) {
  const attractors::Settings settings = attractorSettings(update, limit, maxStates, bddNodes);
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  // Has to come after withFixes(), whose check of the names startOf() relies on.
  const attractors::State start = startOf(*fixed, init, fixesOf(fix));
  const std::optional<std::vector<std::size_t>> chosen = chosenNodes(*fixed, nodes);
  return attractorListing(fixed, settings, chosen, "reach",
                          [fixed, start](const attractors::Settings& search) {
                            return attractors::reachableAttractors(*fixed, start, search);
                          });
}

std::unique_ptr<Listing> simulateOf(const Model& model, const std::string& update, const py::object& init,
                                    const py::object& steps, const py::object& runs, const py::object& seed,
                                    const py::object& fix, const py::object& nodeNames) {
  simulation::RunSettings settings;
  settings.update = updateOf(update);
  // 0 steps are allowed, but at least one run is needed. Any seed below 2**64 is accepted, 0
  // included.
  settings.steps = wholeOf(steps, "steps", true);
  settings.runs = wholeOf(runs, "runs", false);
  settings.seed = wholeOf(seed, "seed", true);
  const std::vector<gatekit::NodeFix> fixes = fixesOf(fix);
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  const std::size_t nodes = fixed->nodeCount();
  // Every node starts at 0 unless init= names it, so init=None is the all-zero start. The vector
  // has its full size in each case, the random one too.
  settings.start.assign(nodes, 0);
  // Only this exact word asks for a drawn start. Another str is refused below and never taken for
  // a sequence of pairs.
  if (py::isinstance<py::str>(init) && init.cast<std::string>() == "random") {
    settings.randomStart = true;
  } else if (!init.is_none()) {
    if (py::isinstance<py::str>(init))
      throw UsageProblem("init= takes {name: 0 or 1}, (name, value) pairs, 'random' or None, not " +
                         py::repr(init).cast<std::string>());
    for (const gatekit::NodeFix& value : fixesOf(init, "init=")) {
      const std::size_t node = model::nodeNamed(*fixed, value.name);
      if (node == nodes)
        throw UnknownName("init= names " + reading::msg::quoted(value.name) +
                          ", which is no node of the model");
      settings.start[node] = value.value ? 1 : 0;
    }
  }
  // One entry per node: -1 for a node that follows its function, else the value 0 or 1 at which
  // fix= holds it. The functions in `fixed` are constant for those nodes already; this also gives
  // the run their value from its first state.
  settings.held.assign(nodes, -1);
  for (const gatekit::NodeFix& one : fixes)
    settings.held[model::nodeNamed(*fixed, one.name)] = one.value ? 1 : 0;
  // nodes=: the chosen columns of every step, which are never merged.
  const std::optional<std::vector<std::size_t>> chosen = chosenNodes(*fixed, nodeNames);
  // For nodes A, B, C and nodes=["C", "A"] this becomes {1, 3, 0}: A is written to column 1, C to
  // column 0, and B, with the value 3, nowhere.
  std::vector<std::size_t> at(nodes);  // each node's column; `nodes` for one not written
  for (std::size_t node = 0; node < nodes; ++node) at[node] = node;
  if (chosen) {
    at.assign(nodes, nodes);
    for (std::size_t k = 0; k < chosen->size(); ++k) at[(*chosen)[k]] = k;
  }
  const std::size_t columns = chosen ? chosen->size() : nodes;
  // Everything is captured by value, since the simulation runs on the listing's thread after this
  // function has returned.
  Listing::Producer producer = [fixed, settings, at, columns](const runtime::StopFlag& stop,
                                                              const Listing::Emit& emit) {
    const simulation::Functions functions(*fixed);
    // The row is kept from step to step, and only the nodes in `changed` are written again. It is
    // right only as long as `changed` names every node that differs from the row before, also at
    // the start of a new run.
    std::vector<std::uint8_t> row(2 * sizeof(std::uint64_t) + columns);
    std::uint8_t* values = row.data() + 2 * sizeof(std::uint64_t);
    // The same number as `nodes` above, taken from `at`, since `nodes` itself is not captured.
    const std::size_t unwritten = at.size();
    simulation::simulate(functions, settings,
                         [&](std::uint64_t run, std::uint64_t step, const simulation::State& state,
                             const std::vector<std::uint32_t>& changed) {
                           // Looked at in every step, so that a close or an interrupt ends even a
                           // very long run soon, and not only when a batch is full.
                           if (stop) return false;
                           putLeading(row, 0, run);
                           putLeading(row, 1, step);
                           for (const std::uint32_t node : changed)
                             if (at[node] != unwritten)
                               values[at[node]] = static_cast<std::uint8_t>(state[node]);
                           return emit(row.data());
                         });
  };
  // The null function makes Listing give both leading values as plain ints. The count is off,
  // because each step stays a row of its own even where the chosen nodes do not change.
  return std::make_unique<Listing>(fixed, std::move(producer), false, "simulate",
                                   Listing::Leading{{"run", "step"}, nullptr}, projectionOf(chosen, false));
}

py::int_ countOf(const Model& model, const py::object& fix) {
  requireBddPackage();
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  std::string number;
  runReleased([&](const runtime::StopFlag& stop) {
    const fixpoints::CountResult counted = fixpoints::countSteadyStates(
        networkOf(*fixed), fixpoints::kCountNodeLimit, fixpoints::kCountRebuildBelow, &stop);
    // The count reports a stop or a limit as an outcome and not by throwing. Both are turned into
    // exceptions here, so that the conversion below never sees a number that was not computed.
    if (counted.outcome == runtime::Outcome::Stopped) throw runtime::Stopped();
    if (counted.outcome == runtime::Outcome::ResourceLimit) throw ResourceLimit(kCountGivesUp);
    // The number may have any length. Hexadecimal text converts to a Python int in linear time and
    // is exempt from Python's limit on the digits of decimal text.
    number = counted.count.hexadecimal();
  });
  PyObject* count = PyLong_FromString(number.c_str(), nullptr, 16);
  if (count == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(count);
}

// Model.screen(): the rows of Gatekit screen, computed by the same engine
// (screen/) with the same order and defaults, as a pandas DataFrame.
py::object screenOf(const Model& model, const std::string& perturb, const py::object& nodes,
                    const std::vector<int>& values, const std::string& analysis, const py::object& phenotype,
                    const py::object& fix, const py::object& limit, unsigned jobs, unsigned timeout) {
  // The plan is checked and filled completely before the run, with the GIL held. The run yields
  // lines of text as the command writes them, and the table is then made by taking those lines
  // apart again.
  screen::Plan plan;
  if (perturb != "single" && perturb != "double")
    throw UsageProblem(gatekit::msg::badChoice("perturb=", "'single' or 'double'", perturb));
  plan.doubles = perturb == "double";
  if (analysis != "trapspaces" && analysis != "fixpoints" && analysis != "attractors")
    throw UsageProblem(
        gatekit::msg::badChoice("analysis=", "'trapspaces', 'fixpoints' or 'attractors'", analysis));
  plan.analysis = analysis == "fixpoints"    ? screen::Analysis::Fixpoints
                  : analysis == "attractors" ? screen::Analysis::Attractors
                                             : screen::Analysis::TrapSpaces;
  // Accepts [0], [1], [0, 1] and [1, 0], whose order is kept in the plan. A pair such as [1, 1] is
  // refused here, a value such as 2 in the loop below.
  if (values.empty() || values.size() > 2 || (values.size() == 2 && values[0] == values[1]))
    throw UsageProblem("values= takes 0, 1 or both, each once");
  for (const int value : values) {
    if (value != 0 && value != 1) throw UsageProblem("values= takes 0, 1 or both, each once");
    plan.values.push_back(value == 1);
  }
  if (jobs == 0 || jobs > 1024) throw UsageProblem("jobs= takes 1 to 1024");
  // None means 1000 results per row here and not all of them, unlike limit= in the listing
  // methods.
  plan.limit = limit.is_none() ? 1000 : limitOf(limit);
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  const std::vector<gatekit::NodeFix> fixes = fixesOf(fix);
  // Tells whether fix= holds the node. Such a node cannot also be perturbed, so the default choice
  // leaves it out, while naming it in nodes= is an error.
  const auto held = [&](const std::string& name) {
    for (const gatekit::NodeFix& one : fixes)
      if (one.name == name) return true;
    return false;
  };
  // `option` is the argument that the message names, since nodes= and phenotype= share this
  // lookup. A name that is not found throws, so the result is always a valid index.
  const auto indexOf = [&](const std::string& name, const char* option) {
    for (std::size_t node = 0; node < fixed->nodeCount(); ++node)
      if (fixed->names[node] == name) return node;
    throw UnknownName(gatekit::msg::unknownScreenNode(option, name));
  };
  if (nodes.is_none()) {
    for (std::size_t node = 0; node < fixed->nodeCount(); ++node)
      if (!held(fixed->names[node])) plan.nodes.push_back(node);
  } else {
    for (const std::string& name : nodes.cast<std::vector<std::string>>()) {
      // Asked before the lookup, so a held node gets the message that says why it cannot be
      // perturbed.
      if (held(name)) throw UsageProblem(gatekit::msg::heldNode(name));
      plan.nodes.push_back(indexOf(name, "nodes="));
    }
  }
  if (!phenotype.is_none())
    for (const std::string& name : phenotype.cast<std::vector<std::string>>())
      plan.phenotype.push_back(indexOf(name, "phenotype="));
  // A double perturbation needs two distinct nodes. The check comes last because held nodes have
  // already been left out of the default choice.
  if (plan.doubles && plan.nodes.size() < 2) throw UsageProblem(gatekit::msg::kTooFewNodes);

  std::vector<std::string> lines;
  runReleased([&](const fixpoints::StopFlag& stop) {
    // The screen calls this function for a model whose network it needs. A failure comes back as a
    // text in `reason` and false, not as an exception, which leaves it to the screen how to report
    // the row.
    screen::Screen screening(
        *fixed, plan, [](const model::BooleanModel& one, fixpoints::Network& network, std::string& reason) {
          std::ostringstream err;
          if (gatekit::buildNetwork(one, network, err) == gatekit::kStatusOk) return true;
          reason = messageOf(err);
          return false;
        });
    screen::RunSettings settings;
    settings.jobs = jobs;
    settings.stop = &stop;
    settings.timeLimit = timeout;
    // Covers the full range from row 0, the model itself, to the last perturbation.
    screen::runRows(
        screening, {0, screening.rows()}, nullptr, settings,
        [&](std::uint64_t, const std::string& line) {
          // The lines are only collected here, without the GIL; no Python object is made before
          // the run is over.
          lines.push_back(line);
          return true;
        },
        nullptr);
  });

  // One column per field; a phenotype node gives three, its shares of 1, 0
  // and free (NaN where a row has no results).
  std::vector<std::string> columns{"index", "perturbation", "status", "results"};
  // The order of these three columns must match the order of the shares within a phenotype's
  // field, which are appended below just as they come.
  for (const std::size_t node : plan.phenotype)
    for (const char* value : {"=1", "=0", "=*"}) columns.push_back(fixed->names[node] + value);
  py::list rows;
  const double missing = std::numeric_limits<double>::quiet_NaN();
  for (const std::string& line : lines) {
    std::vector<std::string> cells;
    std::size_t begin = 0;
    // Splits at the tabs: "3\tA=0\tdone\t2\n" gives three cells in the loop, and the last one
    // comes after it, where no further tab is found.
    for (std::size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1)
      cells.push_back(line.substr(begin, tab - begin));
    // The length leaves out the final character, so each line must end with its line feed; a line
    // without one would lose the last character of its last field.
    cells.push_back(line.substr(begin, line.size() - 1 - begin));  // without the line feed
    py::list row;
    row.append(py::int_(std::stoull(cells[0])));
    row.append(cells[1]);
    row.append(cells[2]);
    row.append(py::int_(std::stoull(cells[3])));
    // The first four cells are the fixed columns, and each cell after them belongs to one
    // phenotype node, in the order in which the column names were made.
    for (std::size_t k = 4; k < cells.size(); ++k) {
      // A row without results has one dash for the node but still needs three cells, or the row
      // would be shorter than the list of columns.
      if (cells[k] == "-") {
        for (int share = 0; share < 3; ++share) row.append(missing);
        continue;
      }
      // Each share is six characters wide and followed by one separator, hence steps of seven: a
      // cell of 20 characters is read at 0, 7 and 14. Another width in the screen's output would
      // break this.
      for (std::size_t at = 0; at < cells[k].size(); at += 7) row.append(std::stod(cells[k].substr(at, 6)));
    }
    rows.append(row);
  }
  const py::module_ pandas = py::module_::import("pandas");
  return pandas.attr("DataFrame")(rows, "columns"_a = py::cast(columns));
}

py::object convertOf(const Model& model, const std::string& format, const std::string& form) {
  gatekit::ExportChoice choice;
  std::string problem;
  // Settles format and form together, before any work, since not every format can be written in
  // the model form.
  if (!exportChoiceOf(format, form, choice, problem)) throw UsageProblem(problem);
  std::string text;
  runReleased([&](const runtime::StopFlag&) {
    results::AndNotNetwork network;
    std::ostringstream err;
    // Both steps write their messages to the same `err`. The first check() throws if the network
    // cannot be built, so writeExport() never sees an unfinished one.
    check(gatekit::buildNetwork(*model.model, network, err), err);
    gatekit::TextOutBuf buffer(text);
    std::ostream out(&buffer);
    check(gatekit::writeExport(network, gatekit::nameMapOf(*model.model), gatekit::msg::kMapName, choice, out,
                               err),
          err);
  });
  // AIGER's binary form is bytes; every other format is text.
  if (format == "aig") return py::bytes(text);
  // A std::string is decoded as UTF-8 here, unlike the file names that go through textOf().
  return py::str(text);
}

py::list nodesOf(const Model& model, bool inputsOnly) {
  py::list names;
  const model::BooleanModel& m = *model.model;
  // The free inputs are numbered after all other nodes, so starting at targetCount selects exactly
  // them: of 5 nodes with targetCount 3, nodes 3 and 4 are inputs.
  for (std::size_t node = inputsOnly ? m.targetCount : 0; node < m.nodeCount(); ++node)
    names.append(m.names[node]);
  return names;
}

py::dict functionsOf(const Model& model) {
  py::dict functions;
  const model::BooleanModel& m = *model.model;
  // The dict is filled in node order, and Python keeps that order. A free input is given by its
  // own name, which says that it keeps its value.
  for (std::size_t node = 0; node < m.nodeCount(); ++node)
    functions[py::str(m.names[node])] =
        m.isFreeInput(node) ? m.names[node] : model::modelFunctionText(m, node);
  return functions;
}

// Model.info(): the summary of Gatekit info, as a dict with the keys of its
// TSV form, or as the command's text (format="text" or "tsv").
py::object infoOf(const Model& model, const py::object& fix, const py::object& maxLoops,
                  const std::optional<std::string>& format) {
  // Tested at the start, because the writing below takes everything other than "tsv" for the text
  // form.
  if (format && *format != "text" && *format != "tsv")
    throw UsageProblem(gatekit::msg::unknownFormat(*format, "text or tsv"));
  if (!py::isinstance<py::int_>(maxLoops) || py::isinstance<py::bool_>(maxLoops))
    throw py::type_error("max_loops= takes a positive int");
  std::uint64_t loops = 0;
  std::string problem;
  // The number goes through its decimal text to the parser of the command's option, so Python and
  // the command accept the same range. An int too long for 64 bits is thus handled by that parser
  // as well.
  if (!gatekit::limitOf(py::str(maxLoops).cast<std::string>(), loops, problem))
    throw UsageProblem("max_loops= takes a positive int, not " + py::str(maxLoops).cast<std::string>());
  std::shared_ptr<const model::BooleanModel> fixed = withFixes(model, fix);
  summary::ModelSummary found;
  std::string text;
  runReleased([&](const runtime::StopFlag&) {
    results::AndNotNetwork network;
    std::ostringstream err;
    check(gatekit::buildNetwork(*fixed, network, err), err);
    // The summary refers to nodes by number, so it must be read together with the names of
    // `fixed`, the same model it was computed from.
    found = summary::summarize(*fixed, network, summary::loopLimitsFor(loops));
    // Leaves only the work function: for the dict, the numbers in `found` are enough, and no text
    // is written.
    if (!format) return;
    gatekit::TextOutBuf buffer(text);
    std::ostream out(&buffer);
    if (*format == "tsv")
      summary::writeTsv(out, found, *fixed);
    else
      summary::writeText(out, found, *fixed);
  });
  if (format) return py::str(text);
  const auto& names = fixed->names;
  // Three answers are possible: True, False, and None where the search stopped before it could
  // tell. Testing for Yes alone would turn the unknown case into False.
  const auto existence = [](digraph::Existence e) -> py::object {
    if (e == digraph::Existence::Unknown) return py::none();
    return py::bool_(e == digraph::Existence::Yes);
  };
  py::list freeInputs, cyclic, largest;
  for (const std::uint32_t node : found.freeInputs) freeInputs.append(names[node]);
  py::dict constants, near;
  for (const summary::ModelSummary::Constant& constant : found.constants)
    constants[py::str(names[constant.node])] = constant.value ? 1 : 0;
  for (const summary::ModelSummary::Component& component : found.cyclicComponents)
    cyclic.append(py::make_tuple(component.size, names[component.firstNode]));
  for (const std::uint32_t node : found.largestComponent) largest.append(names[node]);
  for (const model::NearName& input : found.nearTargets)
    near[py::str(names[input.input])] = names[input.target];
  // Numbers of loops are the full count only if `complete` is set. Otherwise `stoppedAtLoops`
  // tells which of the two limits ended the search, and loop_search passes that on.
  const digraph::LoopCount& count = found.loops;
  return py::dict(
      "nodes"_a = found.nodes, "targets"_a = found.targets, "free_inputs"_a = freeInputs,
      "constants"_a = constants, "edges"_a = found.edges, "activating"_a = found.activating,
      "inhibiting"_a = found.inhibiting, "dual"_a = found.dual,
      "largest_function"_a = found.hasLargest
                                 ? py::object(py::make_tuple(names[found.largest], found.largestLiterals,
                                                             found.largestRegulators))
                                 : py::object(py::none()),
      "components"_a = found.components, "cyclic_components"_a = cyclic, "largest_component"_a = largest,
      "loops"_a = count.loops,
      "loop_search"_a = count.complete         ? "complete"
                        : count.stoppedAtLoops ? "stopped_at_loops"
                                               : "stopped_at_steps",
      "positive_loops"_a = count.positive, "negative_loops"_a = count.negative,
      "free_input_loops"_a = found.freeInputLoops, "positive_loop"_a = existence(count.positiveExists),
      "negative_loop"_a = existence(count.negativeExists), "near_targets"_a = near);
}

std::string reprOf(const Model& model) {
  const model::BooleanModel& m = *model.model;
  std::string text = "<gatekit.Model";
  // The repr, not the bare path, goes in: it escapes the lone surrogates that textOf() may
  // produce, which could not be converted to UTF-8 for the std::string.
  if (model.path) text += " " + py::repr(textOf(*model.path)).cast<std::string>();
  // The result reads, for example, <gatekit.Model 'a.bnet': 5 nodes, 2 inputs>, and lacks the path
  // for a model from parse(). The inputs are the nodes from targetCount on.
  return text + ": " + gatekit::msg::counted(m.nodeCount(), "node", "nodes") + ", " +
         gatekit::msg::counted(m.nodeCount() - m.targetCount, "input", "inputs") + ">";
}

}  // namespace

PYBIND11_MODULE(_gatekit, module) {
  module.doc() =
      "Boolean network models: read them as Gatekit reads them, list and count their steady states, trap "
      "spaces and attractors, simulate and convert them, with the same answers as the Gatekit commands.";
  // Comes before the functions are defined, so that the exception class exists before any of them
  // can throw.
  registerExceptions(module);
  prepareForFork();
  // Static, so that the handler is registered once per process even if this function runs again;
  // pthread_atfork offers no way to take a handler back.
  static std::once_flag sbmlInChild;
  std::call_once(sbmlInChild, [] { pthread_atfork(nullptr, nullptr, &freeSbmlInChild); });
  // atexit functions run while the interpreter is still whole, which closeEveryListing() needs: it
  // releases the GIL to wait for the workers and takes it again afterwards.
  py::module_::import("atexit").attr("register")(py::cpp_function(&closeEveryListing));

  // No constructor is bound, so Python code gets listings only from the methods of Model. The
  // Python object owns its Listing, whose destructor closes it and ends the worker.
  py::class_<Listing>(
      module, "Listing",
      "Steady states, trap spaces, attractors or simulated runs of a model, in the order "
      "the Gatekit command lists them, one dict {node: 0, 1 or '*'} at a time (for attractors, "
      "reach and simulate a tuple: (attractor, size, state) or (run, step, state); with nodes= "
      "the count of merged rows last); plot() draws them. They are listed on a "
      "thread of their own a few batches ahead of the caller, so breaking off early costs "
      "little.")
      .def("__iter__", [](Listing& listing) -> Listing& { return listing; })
      .def("__next__", &Listing::next)
      .def(
          "as_array",
          [](Listing& listing) {
            // arrayOf() steps through the cells by the number of node columns. Rows with leading
            // values or a count are longer than that, so their bytes would end up in the wrong
            // cells.
            if (listing.leading() || listing.counted())
              throw UsageProblem("as_array() holds node values only; take the " + listing.kind() +
                                 "() rows with as_dataframe()");
            // rest() waits its turn if another thread is reading, and empties the listing, so a
            // second call gives an array with no rows.
            return arrayOf(listing.rest(), listing.names().size());
          },
          "The rows not yet taken as a NumPy uint8 array, one row per state or trap space and one column "
          "per node (in the order of Model.nodes); 2 stands for a node that a trap space leaves free. "
          "Takes them all. For steady states and trap spaces only.")
      .def("as_dataframe", &Listing::dataframe,
           "The rows not yet taken as a pandas DataFrame: for attractors() and simulate() first the "
           "command's leading columns (attractor and size, or run and step), then one column per node "
           "(named as in Model.nodes) and one row per state, trap space or step: 0, 1, and '*' for a node "
           "that a trap space or a large attractor leaves free. Takes them all.")
      .def_property_readonly(
          "nodes", [](const Listing& listing) { return listing.names(); },
          "The names of the node columns, in their order: the model's nodes, or those nodes= chose.")
      .def_property_readonly(
          "_projected", [](const Listing& listing) { return listing.names() != listing.model().names; },
          "Whether nodes= chose the columns (the plots' business).")
      .def_property_readonly("counted", &Listing::counted,
                             "Whether each row ends with a count: the rows that nodes= merged into it.")
      .def_property_readonly("free", &Listing::free,
                             "Whether rows may leave a node free ('*'): trap spaces and attractors.")
      .def_property_readonly("kind", &Listing::kind,
                             "What the rows are: 'fixpoints', 'trap_spaces', 'attractors', 'reach' or "
                             "'simulate'; plot() draws by "
                             "it.")
      .def(
          "close",
          [](Listing& listing) {
            // close() may wait for the worker and for a thread that is just taking rows. That
            // thread may need the GIL to finish its call, so waiting with the GIL held could last
            // forever.
            py::gil_scoped_release release;
            listing.close();
          },
          "Stops the listing; no state follows.")
      .def("__enter__", [](Listing& listing) -> Listing& { return listing; })
      .def("__exit__", [](Listing& listing, const py::args&) {
        // The GIL is released for the same reason as in close(). The function returns None, so an
        // exception raised inside the with block is not swallowed.
        py::gil_scoped_release release;
        listing.close();
      });

  // Without a constructor too: models come from load() and parse(). No method changes the model it
  // is called on, as a fix= works on a copy, so calls can follow each other in any order.
  py::class_<Model>(module, "Model",
                    "A Boolean network model as Gatekit import reads it: nodes in the readers' order (the "
                    "targets in file order, then the free inputs in order of first use), constants folded.")
      .def_property_readonly(
          "nodes", [](const Model& m) { return nodesOf(m, false); },
          "The node names in the readers' order, which is the order of the columns of every result.")
      .def_property_readonly(
          "inputs", [](const Model& m) { return nodesOf(m, true); },
          "The free inputs: names read but never defined, in order of first use. Each keeps its value.")
      .def_property_readonly(
          "functions", &functionsOf,
          "{node: expression}: each node's function with `!`, `&`, `|` and parentheses, over "
          "the node names, negations pushed down to the names; a free input reads itself.")
      .def_property_readonly(
          "path",
          [](const Model& m) { return m.path ? py::object(textOf(*m.path)) : py::object(py::none()); },
          "The file the model was read from, a str as os.fsdecode gives it; None for parse().")
      .def("fixpoints", &fixpointsOf, "fix"_a = py::none(), "limit"_a = py::none(), "as_array"_a = false,
           "nodes"_a = py::none(),
           R"(The steady states, in the order and with the values Gatekit fixpoints writes.

fix: {node: 0 or 1} (or (node, value) pairs): those nodes are held at the value.
limit: at most this many states (a positive int); None for all.
as_array: instead of an iterator, a NumPy uint8 array of shape (states, nodes),
    built without a Python object per state.
nodes: a list of node names: only those columns, in that order, as the command's
    --nodes; rows that become equal are merged into the first, and each row ends
    with a count of the rows it stands for. The rows are then (state, count)
    tuples, and .as_dataframe() has a last column count. The limit bounds the
    states found before they are merged.

Returns a Listing: an iterator of dicts {node: 0 or 1}, with .as_dataframe() and
.as_array() for the states it has not yet handed out. Raises KeyError for a fixed
name that is no node, ValueError for a bad value, a node fixed at both values or a
bad limit. Ctrl-C stops the work with KeyboardInterrupt.)")
      .def("trap_spaces", &trapSpacesOf, "kind"_a = "min", "fix"_a = py::none(), "limit"_a = py::none(),
           "nodes"_a = py::none(),
           R"(The minimal (kind="min") or maximal (kind="max") trap spaces, in the order and with the
values Gatekit trapspaces writes: a Listing of dicts {node: 0, 1 or '*'}, '*' for a
node the trap space leaves free, with .as_dataframe() and .as_array(). fix=, limit=
and nodes= as for fixpoints(). Ctrl-C stops it with KeyboardInterrupt.)")
      .def("attractors", &attractorsOf, "update"_a, "fix"_a = py::none(), "limit"_a = py::none(),
           "max_states"_a = 1000, "bdd_nodes"_a = py::none(), "nodes"_a = py::none(),
           R"(Every attractor under update="sync" or "async", in the order and with the rows
Gatekit attractors writes: a Listing of (attractor, size, state) tuples, one per
state of each attractor (the attractor's number from 1, its exact number of states
as an int, the state as a dict {node: 0 or 1}). An attractor of more than max_states
states is one row, its smallest enclosing subspace, '*' for a node that takes both
values. .as_dataframe() gives the command's columns. fix= as for fixpoints(); limit=
at most this many attractors. Under async the attractors in minimal trap spaces come
first, each as soon as it is proven. Raises MemoryError, after the rows found, where
the search stops at a resource limit (more attractors may exist); bdd_nodes= raises
the BDD node limit. nodes= as for fixpoints(), merging only the rows of one
attractor: the rows are then (attractor, size, state, count) tuples. Ctrl-C stops
it with KeyboardInterrupt.)")
      .def("reach", &reachOf, "update"_a, "init"_a, "fix"_a = py::none(), "limit"_a = py::none(),
           "max_states"_a = 1000, "bdd_nodes"_a = py::none(), "nodes"_a = py::none(),
           R"(The attractors that the state init= reaches under update="sync" (the one its
trajectory enters) or "async" (every one reachable from it), with the rows Gatekit
reach writes: the rows, order and numbers of attractors(), as (attractor, size,
state) tuples, .as_dataframe() with the command's columns.

init: {node: 0 or 1} (or (node, value) pairs), every other node at 0, a node that
    fix= holds at its value.
fix=, limit=, max_states=, bdd_nodes= and nodes= as for attractors(). Raises
MemoryError, after the rows found, where the search stops at a resource limit.
Ctrl-C stops it with KeyboardInterrupt.)")
      .def("simulate", &simulateOf, "update"_a, "init"_a = py::none(), "steps"_a = 100, "runs"_a = 1,
           "seed"_a = 0, "fix"_a = py::none(), "nodes"_a = py::none(),
           R"(Runs of the dynamics under update="sync" or "async", with the rows Gatekit simulate
writes: a Listing of (run, step, state) tuples, runs from 1 and steps from 0, the
state a dict {node: 0 or 1}; .as_dataframe() gives the command's columns. The same
seed gives the same rows as the command's --seed.

init: {node: 0 or 1} (or (node, value) pairs), every other node at 0; None for all
    nodes at 0; "random" for every node drawn.
steps: the most steps of a run (default 100); runs: the number of runs, each with
    draws of its own; seed: the seed of the draws, below 2**64.
fix: as for fixpoints(); a fixed node has its value from the first state on.
nodes: a list of node names: the state holds only those, in that order, as the
    command's --nodes; steps are never merged.
Ctrl-C stops it with KeyboardInterrupt.)")
      .def("count_fixpoints", &countOf, "fix"_a = py::none(),
           R"(The exact number of steady states, as Gatekit fixpoints --count prints it: a Python int of
any size. fix= as for fixpoints(). Raises MemoryError where the count gives up (its
BDDs outgrow their limits). Ctrl-C stops it with KeyboardInterrupt.)")
      .def("screen", &screenOf, "perturb"_a = "single", "nodes"_a = py::none(),
           "values"_a = std::vector<int>{0, 1}, "analysis"_a = "trapspaces", "phenotype"_a = py::none(),
           "fix"_a = py::none(), "limit"_a = py::none(), "jobs"_a = 1, "timeout"_a = 0,
           R"(A perturbation screen, as Gatekit screen writes it: a pandas DataFrame with one row per
perturbation, in the same order (row 0 the model itself), and the columns index,
perturbation ("A=0,B=1"), status (done, limit, "resource: ...", "error: ..."),
results, and for each phenotype node N the shares of the results in which it is 1, 0
and free: N=1, N=0, N=* (NaN for a row without results).

perturb: "single" (one node per row) or "double" (two distinct nodes).
nodes: the nodes to perturb, in order; None for every node that fix= does not hold.
values: the values each is held at, in order.
analysis: "trapspaces" (minimal), "fixpoints" or "attractors" (asynchronous).
limit: results per row at most (default 1000). fix= as for fixpoints().
jobs: worker processes. timeout: seconds per row at most (0: none).
Ctrl-C stops it with KeyboardInterrupt.)")
      .def("convert", &convertOf, "format"_a, "form"_a = "network",
           R"(The model's AND-NOT network (form="network") or its own functions (form="model") in an
export format: bnet, sif, dot, aag, aig or sbml. The text is the one Gatekit convert
writes; bytes for the binary aig. Raises ValueError for an unknown format or form, or
a format without a model form.)")
      .def("info", &infoOf, "fix"_a = py::none(), "max_loops"_a = 10000, "format"_a = py::none(),
           R"(The summary that Gatekit info writes: by default a dict with the keys of its TSV form
(nodes, targets, free_inputs, constants {node: value}, edges, activating, inhibiting,
dual, largest_function (name, literals, regulators) or None, components,
cyclic_components [(size, first node)], largest_component, loops, loop_search
('complete', 'stopped_at_loops' or 'stopped_at_steps'), positive_loops,
negative_loops, free_input_loops, positive_loop (True, False, or None when the search
stopped first), negative_loop, near_targets {free input: target}); with
format="text" or "tsv" the command's own text. fix= as for fixpoints(); max_loops=
as the command's --max-loops.)")
      .def("__repr__", &reprOf);
  // The classes belong to the package that users import.
  for (const char* name : {"Listing", "Model"}) module.attr(name).attr("__module__") = "gatekit";

  // The path arrives as a plain object and is converted by fileSystemPath(), since a str, bytes
  // and os.PathLike must all pass, including names that are not valid UTF-8.
  module.def("load", &load, "path"_a, "format"_a = py::none(),
             R"(Reads a model file: bnet, booleannet, boolnet or sbml (SBML-qual), from the extension
(.bnet, .booleannet, .boolnet, .sbml, .xml) unless format= names it. The path is what
open() takes: a str, bytes or os.PathLike. Raises FileNotFoundError (or another OSError)
for a file that cannot be opened, ModelError for a model the readers turn away, and
ValueError for an unknown format or a path with a null byte.)");
  module.def("parse", &parse, "text"_a, "format"_a = "bnet",
             R"(Reads a model from a text in the given format (bnet, booleannet, boolnet or sbml).
Raises ModelError as load() does, with path None.)");
}

}  // namespace pygatekit
