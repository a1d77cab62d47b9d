/*
 * Paints a black square onto a white offscreen image, then checks the top-left pixel turned black.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(GuiSmoke, PaintsOffscreen) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 2, 2, Qt::black);
    p.end();
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
}
