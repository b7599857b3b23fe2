// The two parallel lists that hold a network (or one converted line): entry i
// of Functions is the root of node i+1 and entry i of Names its name. Every
// append goes through appendEntry, so both always have the same length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct bNode;

using FunctionList = std::vector<bNode*>;     // owns every root it holds
using NameList = std::vector<std::string>;

// Appends `root` to Functions, then `name` to Names; the lists take the root over.
void appendEntry(FunctionList& Functions, NameList& Names, bNode* root, const std::string& name);

// Letter followed by a decimal number: "x" + 12 gives "x12".
std::string nodeName(char letter, std::size_t number);
// The same, written into an existing string.
void setNodeName(std::string& name, char letter, std::size_t number);

// The node number that a name refers to: the first character is dropped,
// whatever it is, and the rest read as a decimal integer (leading white space
// and one sign allowed, digits up to the first other character). No digit
// gives 0. A number outside the signed 32-bit range also gives 0, so that it
// never matches a node (node numbers start at 1).
std::int32_t nodeNumberOf(std::string_view name);

// Deletes every root in index order and empties both lists.
void freeEntries(FunctionList& Functions, NameList& Names);
