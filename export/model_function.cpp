// The inputs of a model function, gathered by one walk.
#include "export/model_function.h"

namespace exporting {

namespace {

// Finds which model nodes a function reads by letting ModelFunctions::walk drive a visitor that
// ignores constants and operators and merges the literals of one node into one entry.
struct InputCollector {
  std::vector<ModelInput>& inputs;
  std::vector<std::uint32_t>& inputAt;

  void constant(bool) {}
  void literal(std::uint32_t node, bool negated) {
    if (inputAt[node] == 0) {
      inputs.push_back({node, false, false});
      inputAt[node] = static_cast<std::uint32_t>(inputs.size());
    }
    ModelInput& input = inputs[inputAt[node] - 1];
    (negated ? input.negative : input.positive) = true;
  }
  void open(ModelOperator) {}
  void close() {}
  void separator() {}
};

}  // namespace

const std::vector<ModelInput>& ModelFunctions::inputsOf(std::size_t node) {
  inputAt_.resize(network_.initialCount, 0);
  // Must precede the clear: the old entries name the slots still set, so the reset need not sweep
  // inputAt_.
  for (const ModelInput& input : inputs_) inputAt_[input.node] = 0;
  inputs_.clear();
  InputCollector collector{inputs_, inputAt_};
  walk(node, collector);
  return inputs_;
}

}  // namespace exporting
