// Feeds arbitrary bytes to the method reader and runs what it accepts over a
// few bids: refused with a MethodFileError or judged, never a crash.
#include <cstdint>
#include <string_view>
#include <vector>

#include "evaluation/method/judgement.h"
#include "evaluation/method/method_document.h"

using namespace bidsim::evaluation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MethodProgram program;
    try {
        program = readMethodDocument(bytes, "fuzz.json");
    } catch (const MethodFileError&) {
        return 0;
    }
    const MethodValues values = defaultValuesOf(program);
    RunInputs inputs;
    inputs.referencePrice = 1000;
    const ScoreReadBack readBack("0.00");
    inputs.scoreReadBack = &readBack;
    const std::vector<BidInput> bids = {{960, false, false, false}, {880, false, false, false},
                                        {1000, false, false, false}, {700, false, true, false},
                                        {845, false, false, false},  {845, false, false, false}};
    Judge judge(program);
    judge.run(bids, inputs, values);
    judge.prepare(bids, inputs, values, 1);
    judge.rerun();
    return 0;
}
