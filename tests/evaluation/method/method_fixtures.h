#pragma once
// Running a method of the catalog over a list of prices.

#include <map>
#include <string>
#include <vector>

#include "evaluation/method/judgement.h"
#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_values.h"

namespace bidsim::evaluation::testing {

inline const MethodCatalog& presets() {
    static const MethodCatalog catalog = MethodCatalog::load(BIDSIM_METHODS_DIR, "");
    return catalog;
}

inline const MethodProgram& preset(const std::string& id) {
    const MethodEntry* entry = presets().find(id);
    if (entry == nullptr) throw std::runtime_error("no preset " + id);
    return *entry->program;
}

struct MethodRun {
    Judgement judgement;
    double figure(const std::string& name) const {
        for (std::size_t i = 0; i < program->figureNames.size(); ++i)
            if (program->figureNames[i] == name) return judgement.values[program->parameters.size() + i];
        throw std::runtime_error("no figure " + name);
    }
    const MethodProgram* program = nullptr;
};

// The method over bids with these prices (row order), the upper limit being
// the reference price (no limit reduction), parameters set as texts.
inline MethodRun runMethod(const MethodProgram& program, const std::vector<double>& prices,
                           const std::map<std::string, std::string>& settings = {}, double referencePrice = 1000) {
    MethodValues values = defaultValuesOf(program);
    for (const auto& [name, text] : settings) setMethodValue(program, values, name, text);
    std::vector<BidInput> bids;
    for (double price : prices) bids.push_back({price, false, false, false});
    RunInputs inputs;
    inputs.referencePrice = referencePrice;
    Judge judge(program);
    MethodRun run;
    run.program = &program;
    run.judgement = judge.run(bids, inputs, values);
    return run;
}

}  // namespace bidsim::evaluation::testing
