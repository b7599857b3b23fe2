// The writer walks each function with an explicit stack of (node, polarity,
// next operand), so deep functions need no deep recursion. A negated AND is
// written as an OR of negated operands and vice versa; every operator below
// the top is put in parentheses, so precedence never matters.
#include "model/gatewright_input.h"

#include <cassert>
#include <ostream>
#include <sstream>
#include <vector>

#include "runtime/text_sink.h"

namespace model {

namespace {

struct Step {
  std::uint32_t expr;  // an And or Or node
  bool negated;        // written under an odd number of NOTs
  std::uint32_t next;  // the next operand to write
};

class FunctionWriter {
 public:
  // With `modelNames`, variables are written by the model's names instead of x<k>.
  explicit FunctionWriter(const BooleanModel& model, bool modelNames = false)
      : model_(model), modelNames_(modelNames) {}

  void write(runtime::TextSink& text, std::uint32_t root) {
    begin(text, root, false, true);
    while (!stack_.empty()) {
      const Step step = stack_.back();
      const ExprNode& node = model_.exprs[step.expr];
      if (step.next == node.count) {
        stack_.pop_back();
        if (!stack_.empty()) text.put(')');
        continue;
      }
      if (step.next > 0) text.append(((node.op == ExprOp::And) != step.negated) ? " & " : " | ", 3);
      ++stack_.back().next;
      begin(text, model_.operands[node.first + step.next], step.negated, false);
    }
  }

 private:
  // Writes a leaf at once, or opens an operator node on the stack.
  void begin(runtime::TextSink& text, std::uint32_t expr, bool negated, bool top) {
    while (model_.exprs[expr].op == ExprOp::Not) {
      expr = model_.exprs[expr].first;
      negated = !negated;
    }
    const ExprNode& node = model_.exprs[expr];
    switch (node.op) {
      case ExprOp::False:
      case ExprOp::True:
        // Folding leaves constants only as whole functions.
        assert(top);
        text.put(((node.op == ExprOp::True) != negated) ? '1' : '0');
        return;
      case ExprOp::Var:
        if (negated) text.put('!');
        if (modelNames_) {
          text.append(model_.names[node.first]);
          return;
        }
        text.put('x');
        text.number(std::size_t{node.first} + 1);
        return;
      default:
        if (!top) text.put('(');
        stack_.push_back({expr, negated, 0});
    }
  }

  const BooleanModel& model_;
  const bool modelNames_;
  std::vector<Step> stack_;
};

}  // namespace

void writeGatewrightInput(std::ostream& out, const BooleanModel& model) {
  FunctionWriter writer(model);
  runtime::TextSink text(out);
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    writer.write(text, model.functions[node]);
    text.put('\n');
  }
}

std::string modelFunctionText(const BooleanModel& model, std::size_t node) {
  std::ostringstream out;
  {
    FunctionWriter writer(model, true);
    runtime::TextSink text(out);
    writer.write(text, model.functions[node]);
  }
  return out.str();
}

}  // namespace model
