// The command-line options of Gatekit import and export: "--name value" or
// "--name=value".
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "gatekit/commands.h"
#include "gatekit/messages.h"

// One argument read as an option. An argument that begins with "--" and
// holds '=' carries its value: the name is what stands before the '='.
struct OptionWord {
  std::string name;
  std::string value;
  bool inlineValue = false;
};

inline OptionWord splitOption(const std::string& arg) {
  OptionWord word;
  word.name = arg;
  const std::size_t equals = arg.find('=');
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    word.value = arg.substr(equals + 1);
    word.name.resize(equals);
    word.inlineValue = true;
  }
  return word;
}

// Gives `word` its value: the inline one, or argument i + 1, which i then
// moves past. False, with the message after `prefix`, when the option is the
// last argument.
inline bool takeValue(const Arguments& args, std::size_t& i, OptionWord& word, const char* prefix,
                      std::ostream& err) {
  if (word.inlineValue) return true;
  if (i + 1 == args.size()) {
    err << prefix << msg::missingValue(word.name) << '\n';
    return false;
  }
  word.value = args[++i];
  return true;
}
