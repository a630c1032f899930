#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace bidsim::project {

// Reads what reaches a numeric parameter field. A key typed is kept when it
// is a digit or the point, in its plain form or as a Chinese input method
// types it ("。", "．", full-width digits), and dropped otherwise. A pasted
// text is read as a whole number ("12,000,000", "０．９５"): its plain digits
// go in, or nothing changes and the field reports the refusal, so that no
// character is silently dropped out of a number ("1,5" is not 15).
class NumericKeyValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    // The text the field holds, against which a change is seen as one key or a paste.
    void setHeldText(const QString& text) { held_ = text; }

signals:
    void pasteRefused(const QString& pasted, const QString& held) const;

private:
    QString held_;
};

// An edit field for a numeric parameter: key filter, no length limit, the
// light information background that sets input fields apart. Its caption
// names it in the message of a refused paste.
class NumericField : public QLineEdit {
    Q_OBJECT

public:
    explicit NumericField(QWidget* parent = nullptr);

    void setCaption(const QString& caption) { caption_ = caption; }
    const QString& caption() const { return caption_; }

signals:
    // A paste that is no number; the field kept its text. Sent after the edit is over.
    void pasteRefused(const QString& message);

private:
    QString caption_;
};

}  // namespace bidsim::project
