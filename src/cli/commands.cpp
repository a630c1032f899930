#include "cli/commands.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

#include "cli/cli.h"
#include "cli/cli_error.h"
#include "cli/csv_writer.h"
#include "cli/json_writer.h"
#include "cli/method_choice.h"
#include "cli/project_json.h"
#include "cli/project_session.h"
#include "evaluation/evaluation_apply.h"
#include "evaluation/method/method_values.h"
#include "evaluation/method/standard_method.h"
#include "storage/project_file.h"
#include "storage/safe_file.h"
#include "storage/storage_error.h"

namespace bidsim::cli {

namespace {

using evaluation::Project;

void printProject(std::ostream& out, OutputFormat format, const Project& project,
                  const evaluation::EvaluationOutcome* run, const evaluation::MethodChoice* runMethod) {
    if (format == OutputFormat::Csv) writeSheetCsv(out, project.sheet());
    else writeProjectJson(out, storage::projectTexts(project.fields()), project.parameters(), project.method(),
                          project.sheet(), run, runMethod);
}

// --k and --award give the standard run's K factor and award rule: refused
// under another method, which reads neither, and beside --set of the same value.
void refuseStandardOptionsUnread(const Request& request, const ChosenMethod& method) {
    const std::string& id = method.program->id;
    const auto has = [&](const char* name) { return method.program->parameterIndex(name) >= 0; };
    if (!method.standard()) {
        if (request.kFactor)
            throw UsageError("--k：评标办法 " + id + " 不用标准评标办法的K值" +
                             (has("K") ? "；它自己的K值用 --set K=值 设定" : ""));
        if (request.awardRule)
            throw UsageError("--award：评标办法 " + id + " 不用标准评标办法的中标原则" +
                             (has("award") ? "；它的排序用 --set award=score|lowest|closest 设定" : ""));
        return;
    }
    for (const auto& setting : request.settings) {
        if (request.kFactor && setting.first == "K") throw UsageError("--k 和 --set K 设的是同一个值，只能给出一个");
        if (request.awardRule && setting.first == "awardRule")
            throw UsageError("--award 和 --set awardRule 设的是同一个值，只能给出一个");
    }
}

std::string readInput(const std::string& path) {
    try {
        return storage::readWholeFile(path);
    } catch (const storage::StorageError& e) {
        throw fileErrorOf(path, e);
    }
}

// The texts that the document gives replace the fresh project's; all 17 are
// then applied as loading a file applies them. The K factor and the award
// rule, when given, replace the fresh project's.
void applyTexts(const std::string& source, const ProjectDocument& document, Project& project) {
    evaluation::ProjectFields fields = project.fields();
    std::array<std::string, 17> texts = storage::projectTexts(fields);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (document.texts[i]) texts[i] = *document.texts[i];
    try {
        storage::applyProjectTexts(fields, texts);
    } catch (const std::exception& e) {
        throw FileError(source + ": " + e.what());
    }
    if (document.kFactor) fields.parameters.kFactor = *document.kFactor;
    if (document.awardRule) fields.parameters.awardRule = *document.awardRule;
    project.setFields(fields);
}

}  // namespace

void showCommand(const Request& request, std::ostream& out) {
    const Project project = openProject(request.input);
    printProject(out, request.format, project, nullptr, nullptr);
}

int evaluateCommand(const Request& request, std::ostream& out, std::ostream& err) {
    Project project = openProject(request.input);
    evaluation::Parameters parameters = project.parameters();
    ChosenMethod method = chooseMethod(request.method, project);
    refuseStandardOptionsUnread(request, method);
    if (request.kFactor) parameters.kFactor = *request.kFactor;
    if (request.awardRule) parameters.awardRule = *request.awardRule;
    if (method.standard()) {
        // The standard method keeps its values in the parameters, where a saved project finds them.
        for (const auto& [name, value] : request.settings) {
            try {
                evaluation::setStandardParameter(parameters, name, value);
            } catch (const evaluation::MethodValueError& e) {
                throw UsageError("--set " + name + "=" + value + ": " + e.what());
            }
        }
    } else {
        applySettings(method, request.settings);
        refuseUnreadSettings(method, request.settings);
    }
    project.setParameters(parameters);
    project.setMethod(method.projectMethod(), method.resolved());
    const evaluation::MethodChoice choice = project.methodChoice();
    // A failure ends the run in the general error report; what was decided before it stays.
    evaluation::EvaluationOutcome run =
        evaluation::computeEvaluation(project.sheet(), project.parameters(), project.results(), choice);
    const bool completed = run.end == evaluation::RunEnd::Completed;
    // The summary lists each row's verdict, which applying the run frees.
    std::vector<evaluation::RowOutcome> rows;
    if (request.format == OutputFormat::Summary) rows = run.rows;
    // The chart moves into the project; a printed run that shows it takes it from there.
    evaluation::applyEvaluation(project, std::move(run));
    if (completed && request.format != OutputFormat::Csv && project.chart()) run.chart = *project.chart();
    run.rows = std::move(rows);
    if (request.savePath) saveProject(*request.savePath, project);
    if (request.format == OutputFormat::Summary)
        writeEvaluationSummary(out, project.parameters(), project.results(), project.sheet(), run, choice);
    else printProject(out, request.format, project, &run, &choice);
    if (completed) return kExitDone;
    // A run stopped by a check: its message on stderr too, so that a script can tell.
    for (const evaluation::RunMessage& message : shownMessages(run)) err << "bidsim-cli: " << message.text << "\n";
    return kExitStopped;
}

void buildCommand(const Request& request) {
    const ProjectDocument document = parseProjectJson(readInput(request.input), request.input);
    Project project = freshProject();
    applyTexts(request.input, document, project);
    if (document.method) {
        ChosenMethod method = chooseMethod(document.method->id, project);
        try {
            applySettings(method, document.method->values);
        } catch (const UsageError& e) {
            throw FileError(request.input + ": method.parameters: " + e.what());
        }
        project.setMethod(method.projectMethod(), method.resolved());
    }
    grid::Grid& sheet = project.sheet();
    sheet.setRowCount(static_cast<int>(document.rows.size()) + 1);
    for (std::size_t i = 0; i < document.rows.size(); ++i) writeBidRow(sheet, static_cast<int>(i) + 1, document.rows[i]);
    saveProject(request.outputPath, project);
}

}  // namespace bidsim::cli
