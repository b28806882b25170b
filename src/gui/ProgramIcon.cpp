#include "gui/ProgramIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

QPixmap ProgramPixmap(int size)
{
    // The resource lives in this static library; a program that links it must still load it.
    Q_INIT_RESOURCE(gui);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(u":/MAINICON"_qs);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(ProgramPixmap(size));
    return icon;
}
