// Writes seed inputs for the fuzzers with the real writers:
//   fuzz_seed_corpus GRID_STREAM_DIR PROJECT_FILE_DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "evaluation/sheet.h"
#include "storage/grid_stream.h"
#include "storage/project_file.h"

using namespace bidsim;

namespace {

// Written in binary so the bytes reach the file unchanged; a failed stream throws, so a seed is
// never skipped without notice.
void writeSeed(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Prices are 1,000,000 + 3,571·r with ".5" appended, so row 1 holds "1003571.5". With two or more
// bids, row 2 gets a green font, a struck-out firm name and its own texts in columns 4 and 6, and
// row 1 a red font with its own column 4 text.
grid::Grid evaluationSheet(int bids) {
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    sheet.setRowCount(bids + 1);
    for (int r = 1; r <= bids; ++r) {
        sheet.setText(1, r, "建设公司" + std::to_string(r));
        sheet.setText(2, r, std::to_string(1000000 + 3571 * r) + ".5");
        sheet.setText(6, r, "1");
    }
    if (bids >= 2) {
        for (int c = 1; c <= 4; ++c) sheet.setCellFontColor(c, 2, grid::rgb(0, 128, 0));
        sheet.setCellFontStyle(1, 2, grid::kFontStrikeOut);
        sheet.setText(4, 2, "设为废标");
        sheet.setText(6, 2, "No");
        for (int c = 1; c <= 4; ++c) sheet.setCellFontColor(c, 1, grid::rgb(255, 0, 0));
        sheet.setText(4, 1, "第一中标候选人");
    }
    return sheet;
}

// A small grid that sets a row style with lines and background, a row height, a cell font and a
// column font with colour, a merged range, a bitmap picture and an empty picture, so that each can
// appear in the stream.
grid::Grid decoratedGrid() {
    grid::Grid g(4, 4, 1, 1);
    grid::CellStyle boxed;
    for (auto& k : boxed.lineKinds) k = static_cast<std::uint8_t>(grid::LineKind::Thin);
    // setMask marks which style fields apply; here only the lines and the background.
    boxed.setMask = grid::kSetsLines | grid::kSetsBackground;
    boxed.background = grid::rgb(255, 255, 0);
    g.setRowStyle(2, boxed);
    g.setRowHeight(3, 40);
    grid::Font bold;
    bold.face = "Arial";
    bold.style = grid::kFontBold | grid::kFontItalic;
    bold.height = -16;
    g.setCellFont(1, 1, bold);
    // The emoji takes four bytes in UTF-8, so the seed carries text beyond the basic plane.
    g.setText(1, 1, "粗体 😀");
    g.setColFont(3, bold);
    g.setColFontColor(3, grid::rgb(0, 0, 255));
    g.addMergedRange({1, 2, 2, 3});
    g.addPicture({grid::Picture::Bitmap, {'B', 'M', 0, 0}});
    // A default-constructed picture, so the seed also holds an empty one.
    g.addPicture({});
    return g;
}

}  // namespace

// Wrong arguments end with status 2; otherwise it writes four grid stream seeds and two project
// file seeds.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GRID_STREAM_DIR PROJECT_FILE_DIR\n", argv[0]);
        return 2;
    }
    const std::string streams = argv[1];
    const std::string projects = argv[2];
    // The lambda is called in place, building a 5×5 grid whose column 0 is set to width 40.
    writeSeed(streams + "/empty-5x5", storage::saveGridToBytes([] {
                  grid::Grid g(5, 5, 1, 1);
                  g.setColWidth(0, 40);
                  return g;
              }()));
    writeSeed(streams + "/evaluation-sheet", storage::saveGridToBytes(evaluationSheet(4)));
    writeSeed(streams + "/decorated", storage::saveGridToBytes(decoratedGrid()));
    // The same decorated grid again, saved with the second argument false.
    writeSeed(streams + "/without-fixed", storage::saveGridToBytes(decoratedGrid(), false));

    storage::ProjectFields fresh;
    // A sheet with only its header row and project fields left at their defaults.
    writeSeed(projects + "/fresh", storage::saveProjectToBytes(evaluationSheet(0), fresh));
    storage::ProjectFields filled;
    // This seed fills the project info, the reference price, the warning and base price rules and
    // the award figure, over a sheet of three bids.
    filled.info = {"办公楼工程", "某建设单位", "12000", "房建", {2024, 2, 29}};
    filled.parameters.referencePrice = "1200000";
    filled.parameters.warningRule = 2;
    filled.parameters.basePriceRule = 5;
    filled.results.awardFigure = "98.5";
    writeSeed(projects + "/filled", storage::saveProjectToBytes(evaluationSheet(3), filled));
    return 0;
}
