/*
 * Qt widgets and styles for the window: a captioned panel, a plain-text label, a clickable
 * picture, a picture surface, a history list, and button-face and menu-bar styles. Surface keeps
 * one picture; setPicture and changePicture both go through pictureChanged. pictureChanged
 * switches opaque painting whenever the picture starts or stops covering the whole surface, then
 * repaints only what is needed. The history list keeps its lines as bytes and hands each to
 * playerfile::excerpt only when the row is displayed, with the list's width as the limit.
 */
#include "widgets.h"

#include "playerfile.h"
#include "texts.h"

#include <QAbstractListModel>

#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

Panel::Panel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void Panel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void Panel::paintEvent(QPaintEvent *event)
{
    // The frame is drawn first, so the caption lies over the bevel and background; an empty
    // caption adds nothing.
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, displayText(m_caption));
}

QIcon programIcon()
{
    QIcon icon;
    QImageReader reader(QStringLiteral(":/MAINICON"), "ICO");
    QImage image;
    // Each image the reader can reach and read becomes one pixmap; unreadable ones are skipped, so
    // the icon may end up empty.
    for (int index = 0; index < reader.imageCount(); ++index) {
        if (reader.jumpToImage(index) && reader.read(&image))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

Shape::Shape(QWidget *parent, const QColor &fill, const QColor &outline, int outlineWidth)
    : QWidget(parent), m_fill(fill), m_outline(outline), m_outlineWidth(outlineWidth)
{
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_outline);
    // The outline fills everything and the fill covers it inset by the width: a 2-pixel outline on
    // 50x20 leaves a 46x16 fill.
    painter.fillRect(rect().adjusted(m_outlineWidth, m_outlineWidth, -m_outlineWidth, -m_outlineWidth), m_fill);
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A caption may hold a pupil's name: markup in it is shown, never obeyed.
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString &caption)
{
    m_caption = caption;
    setText(displayText(caption));
    adjustSize();
}

ClickableImage::ClickableImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the widget emits nothing, so dragging away from the picture cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

Surface::Surface(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Surface::setPicture(const QImage &picture)
{
    m_picture = picture;
    pictureChanged(rect());
}

void Surface::pictureChanged(const QRect &changed)
{
    const bool opaque = pictureHidesLabel();
    if (opaque != testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Qt paints what lies beneath only for a surface that is not opaque: all of it is shown anew.
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        update();
        return;
    }
    // With the opaque setting unchanged, only the changed part is repainted.
    update(changed);
}

bool Surface::pictureHidesLabel() const
{
    // A 300x80 opaque picture on a 311x87 surface does not cover it, so the label still shows at
    // the edges.
    return !m_picture.isNull() && !m_picture.hasAlphaChannel() && m_picture.width() >= width() &&
           m_picture.height() >= height();
}

void Surface::paintEvent(QPaintEvent *event)
{
    // When opaque, the label's own painting is skipped, since the picture covers all of it.
    if (!testAttribute(Qt::WA_OpaquePaintEvent))
        QLabel::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    // Only the part of the picture inside the event's rectangle is drawn, at the same position.
    painter.drawImage(area.topLeft(), m_picture, area);
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A larger surface may no longer be covered by the same picture, so coverage is checked again.
    pictureChanged(rect());
}

PlainFaceStyle::PlainFaceStyle(QObject *owner)
{
    setParent(owner);
}

void PlainFaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Only enabled command buttons get the flat face; every other primitive keeps the proxied
    // drawing alone.
    if (element != PE_PanelButtonCommand || !(option->state & State_Enabled))
        return;
    // Inside the style's outline and its inner light edge; a pressed button shows a shade darker.
    const QColor face = option->palette.color(QPalette::Button);
    painter->fillRect(option->rect.adjusted(2, 2, -2, -2), option->state & State_Sunken ? face.darker(110) : face);
}

// The rows of the history list, decoded only when they are shown and only as far as the list can show them.
class HistoryModel : public QAbstractListModel
{
public:
    explicit HistoryModel(QWidget *list) : QAbstractListModel(list), m_list(list) {}

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Indexes past the kept lines give an empty value rather than reading out of range.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lines.size())
            return {};
        return text(index.row());
    }

    // No character is narrower than a pixel: a row shows at most as many as the list is wide.
    QString text(int row) const { return playerfile::excerpt(m_lines.at(row), qMax(1, m_list->width())); }

    void setLines(const QList<QByteArray> &lines)
    {
        // Resetting around the swap makes views drop rows of the old lines before counting the new
        // ones.
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }

private:
    const QWidget *m_list;
    QList<QByteArray> m_lines;
};

// The model is parented to the list and is deleted with it.
HistoryList::HistoryList(QWidget *parent) : QListView(parent), m_model(new HistoryModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void HistoryList::setLines(const QList<QByteArray> &lines)
{
    m_model->setLines(lines);
}

void HistoryList::clear()
{
    m_model->setLines({});
}

int HistoryList::count() const
{
    return m_model->rowCount();
}

QString HistoryList::itemText(int row) const
{
    return m_model->text(row);
}

MouseOnlyMenuStyle::MouseOnlyMenuStyle(QObject *owner)
{
    setParent(owner);
}

int MouseOnlyMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    // Zero turns the Alt navigation hint off; every other hint is answered by the proxied style.
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
