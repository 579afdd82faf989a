#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

class QWidget;

namespace data {
class AppContext;
}

namespace screens {

// What a list opens its entry window over: a new row, the focused row in edit, or an
// unposted copy of it.
enum class OpenMode
{
    New,
    Edit,
    Copy
};

// The one way a list opens its entry window for "Kayıt Ekle", "Düzenle" and "Kopyala":
// the window is opened over the row the list prepared and gives back the keys of the
// rows it committed (empty when nothing was saved). The opening is the screen's
// unless a test puts its own in (setOpen), which then stands for the window.
class ScreenOpener
{
public:
    using Open = std::function<QVector<QVariant>(data::AppContext& ctx, QWidget* parent)>;

    ScreenOpener(data::AppContext& ctx, Open open);

    // The test hook: the opening used from now on.
    void setOpen(Open open) { m_open = std::move(open); }

    QVector<QVariant> open(QWidget* parent, OpenMode mode);
    // What the last opening was for.
    OpenMode mode() const { return m_mode; }

private:
    data::AppContext& m_ctx;
    Open m_open;
    OpenMode m_mode = OpenMode::New;
};

} // namespace screens
