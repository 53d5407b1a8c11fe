#pragma once

#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QProxyStyle>
#include <QWidget>

// A panel: a raised 1-pixel bevel, a background colour and a caption drawn at its centre.
class Panel : public QFrame
{
    Q_OBJECT
public:
    explicit Panel(QWidget *parent);
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // A panel shows nothing of the focus: taking or losing it repaints nothing.
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}

private:
    QString m_caption;
};

// The program's icon: every image of its ICO file, read as ICO. Given a name without a suffix, QIcon would look the
// format up in the MIME database, which costs the start-up its loading.
QIcon programIcon();

// A rectangle shape: filled, with an outline of a given colour and width lying inside its bounds.
class Shape : public QWidget
{
    Q_OBJECT
public:
    Shape(QWidget *parent, const QColor &fill, const QColor &outline, int outlineWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_outline;
    int m_outlineWidth;
};

// A label that sizes itself to its caption. The caption is kept as the program wrote it, CR and all,
// and shown as plain text, each CR as a line break.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent);
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

private:
    QString m_caption;
};

// A picture that reports a click of the left mouse button.
class ClickableImage : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A drawing surface that keeps the last picture painted onto it and shows it again at every repaint,
// over whatever the label itself shows. A picture that fills the surface with opaque pixels hides the label and
// what lies beneath: then only the picture is painted, and only where it changed.
class Surface : public QLabel
{
    Q_OBJECT
public:
    explicit Surface(QWidget *parent);
    void setPicture(const QImage &picture);
    // Lets draw change the kept picture in place; draw returns the part it changed, and only that is repainted.
    template <typename Draw>
    void changePicture(Draw &&draw)
    {
        pictureChanged(draw(m_picture));
    }
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pictureChanged(const QRect &changed);
    bool pictureHidesLabel() const;

    QImage m_picture;
};

// The application's style, but a button's face is its own colour itself, not a gradient that the style
// fades from near-white; a disabled button keeps the style's greyed face.
class PlainFaceStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Built on the application's style, and deleted with its owner.
    explicit PlainFaceStyle(QObject *owner);
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};

class HistoryModel;

// The history list: one row per line of the pupil's file, each cut to what the list can show, and rows of one
// height, so that only the rows on the screen are laid out and a file of any history shows at once. The lines
// are kept as bytes; only their display replaces what is not UTF-8.
class HistoryList : public QListView
{
    Q_OBJECT
public:
    explicit HistoryList(QWidget *parent);
    void setLines(const QList<QByteArray> &lines);
    void clear();
    int count() const;
    // The text that a row shows.
    QString itemText(int row) const;

private:
    HistoryModel *m_model;
};

// The application's style, but a menu bar that only the mouse opens: a lone Alt does not take the keyboard into it.
class MouseOnlyMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Built on the application's style, and deleted with its owner.
    explicit MouseOnlyMenuStyle(QObject *owner);
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};
