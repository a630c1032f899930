#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/text/json_text_error.h"
#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// A change a method document cannot take; the text names the part.
class MethodEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parameter as the document declares it, for a form to show.
struct DeclaredParameter {
    std::string name;
    std::string caption;
    std::string unit;
    // The default as setParameterDefault reads it back: a number ("0.97"), a
    // word ("ceil"), a table ("[[0,0,0],[4,1,1]]"); empty: none given.
    std::string defaultText;
    std::vector<std::string> words;  // the words a word parameter may take
};

// A method document being edited as JSON. Each change touches only its own
// key: keys the program does not know, the order of keys and everything else
// stay as they were. Nothing here decides whether the result is a usable
// method; check() does, with the reader the program runs methods from.
class MethodDocumentEdit {
public:
    // Throws JsonTextError for text that is no JSON, MethodEditError for a
    // JSON value that is no object.
    explicit MethodDocumentEdit(std::string_view text);
    MethodDocumentEdit(const MethodDocumentEdit& other);
    MethodDocumentEdit& operator=(const MethodDocumentEdit& other);
    ~MethodDocumentEdit();

    std::string id() const;
    std::string name() const;
    std::string description() const;
    std::vector<std::string> formula() const;
    std::vector<DeclaredParameter> parameters() const;
    // The steps as text to edit: one step a line inside the list.
    std::string stepsText() const;

    void setName(std::string_view name);
    // An empty description leaves a document without one as it was.
    void setDescription(std::string_view description);
    void setFormula(const std::vector<std::string>& lines);
    // The parameter must be one the document declares (MethodEditError).
    void setParameterCaption(std::string_view parameter, std::string_view caption);
    // An empty unit removes the key.
    void setParameterUnit(std::string_view parameter, std::string_view unit);
    // Text as the command line's --set takes it: a number, a word (quotes
    // optional), a table as JSON; blank text gives no value (null). Text that
    // is no value throws MethodEditError; whether the value suits the
    // parameter is for check() to say.
    void setParameterDefault(std::string_view parameter, std::string_view text);
    // Replaces the steps by JSON text; text that does not read throws
    // JsonTextError with the place in that text.
    void replaceSteps(std::string_view text);
    // Makes the document a method of its own: a new id and name.
    void copyAs(std::string_view id, std::string_view name);

    // The document as a method file: indented, UTF-8, ending in a newline.
    std::string text() const;
    // Reads the document as the program does when it loads methods; throws
    // MethodFileError whose text begins with `source`.
    MethodProgram check(const std::string& source) const;

private:
    struct Document;
    std::unique_ptr<Document> document_;
};

// Where each step of a steps text begins (the elements of its top-level
// list), so that a fault at steps[i] can be shown at its line. Meant for text
// that replaceSteps took; for other text the list may be short.
std::vector<TextPlace> stepPlaces(std::string_view stepsText);

// An id for a new method named `name`: for a name of Latin letters, digits,
// blanks, ".", "-" and "_" its letters and digits in lower case with "-"
// between runs, else `fromId` followed by "-copy"; "-2", "-3", ... is added
// while the id is in `taken`.
std::string suggestMethodId(std::string_view name, std::string_view fromId, const std::vector<std::string>& taken);

}  // namespace bidsim::evaluation
