// Data file bytes through every view but the check: the trace, the run's own solution, the exact
// network and its exact solution (least or most costly, every best route or the K best, as the
// input's size picks), then the JSON, the SVG picture and the tables in each format.
//
// Properties: every view is well-formed UTF-8 with no control character but LF, a title's or a
// label's included; the JSON is one object by the JSON grammar and ends with an LF; the SVG is a
// well-formed XML document; the CSV reads by RFC 4180 with LF line ends; every Markdown table
// row begins and ends with an unescaped pipe, the rows of a table have the same cells and its
// second row is the delimiter row; the LaTeX is a document whose environments balance and whose
// table rows have as many cells as their table has columns; the text tables end with an LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"
#include "exact/problem_trace.h"
#include "failure/run_error.h"
#include "fuzz_check.h"
#include "output_parsers.h"
#include "solver/backward_solver.h"
#include "solver/route_tracer.h"
#include "solver/stage_problem.h"
#include "views/json_view.h"
#include "views/svg_view.h"
#include "views/tables_view.h"

namespace {

using wayp::TableFormat;
using wayp::fuzzing::hasNoControlCharacter;
using wayp::fuzzing::isCsvText;
using wayp::fuzzing::isJsonText;
using wayp::fuzzing::isLatexTables;
using wayp::fuzzing::isMarkdownTables;
using wayp::fuzzing::isUtf8;
using wayp::fuzzing::isXmlDocument;

// What every view's text must be, whatever its format.
void checkText(const std::string& text) {
    FUZZ_EXPECT(isUtf8(text));
    FUZZ_EXPECT(hasNoControlCharacter(text));
}

bool endsWithLineFeed(const std::string& text) {
    return !text.empty() && text.back() == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const wayp::ProblemTrace trace = wayp::traceProblem(bytes, false);
    if (trace.failure) {
        return 0;
    }
    // The run's own single-precision solution, for the report's route. A sum it cannot hold
    // fails every view as it fails the run.
    wayp::StageSolution solution;
    try {
        wayp::solveBackward(trace.problem, solution);
        wayp::traceRoute(trace.problem, solution);
    } catch (const wayp::RunError&) {
        return 0;
    }
    const wayp::ExactNetwork network = wayp::exactNetwork(trace, solution);
    // The size picks the goal and whether every best route or the K best are wanted, so that a
    // mutation that adds or drops a byte tries another.
    const wayp::Goal goal = size % 2 == 0 ? wayp::Goal::Minimum : wayp::Goal::Maximum;
    const std::size_t routesWanted = size / 2 % 2 == 0 ? 0 : 1 + size % 5;
    const wayp::ExactSolution exact = wayp::solveExact(network, goal, routesWanted);

    const std::string json = wayp::jsonView(network, exact);
    checkText(json);
    FUZZ_EXPECT(isJsonText(json));
    FUZZ_EXPECT(json.front() == '{');

    const std::string svg = wayp::svgView(network, exact);
    checkText(svg);
    FUZZ_EXPECT(isXmlDocument(svg));

    const std::string csv = wayp::tablesView(network, exact, TableFormat::Csv);
    checkText(csv);
    FUZZ_EXPECT(isCsvText(csv));

    const std::string markdown = wayp::tablesView(network, exact, TableFormat::Markdown);
    checkText(markdown);
    FUZZ_EXPECT(endsWithLineFeed(markdown));
    FUZZ_EXPECT(isMarkdownTables(markdown));

    const std::string latex = wayp::tablesView(network, exact, TableFormat::Latex);
    checkText(latex);
    FUZZ_EXPECT(endsWithLineFeed(latex));
    FUZZ_EXPECT(isLatexTables(latex));
    // A document that compiles on its own.
    FUZZ_EXPECT(latex.find("\\documentclass") != std::string::npos &&
                latex.find("\\begin{document}") != std::string::npos);

    const std::string text = wayp::tablesView(network, exact, TableFormat::Text);
    checkText(text);
    FUZZ_EXPECT(endsWithLineFeed(text));
    return 0;
}
