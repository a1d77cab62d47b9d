// The program's icons, drawn in code on a 32 x 32 design grid and rendered at each
// size a toolbar, a title bar or a dialog asks for.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "resources/CommandIds.h"
#include "resources/ShellResources.h"

namespace {

using Drawing = std::function<void(QPainter&)>;

// Fills with transparent first so anything the drawing leaves unpainted stays see-through, then
// scales the 32 x 32 design grid to the pixmap; a non-square size scales the axes apart, so 16 x
// 15 gives 0.5 across and 0.46875 down.
QPixmap Render(const Drawing& draw, int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width / 32.0, height / 32.0);
    draw(p);
    return pm;
}

QIcon IconOf(const Drawing& draw, std::initializer_list<QSize> sizes) {
    QIcon icon;
    for (const QSize& s : sizes) icon.addPixmap(Render(draw, s.width(), s.height()));
    return icon;
}

const QColor kSkin(248, 214, 180);
const QColor kOutline(60, 40, 30);
const QColor kHairBrown(120, 62, 28);
const QColor kHairNew(214, 52, 96);

// A face with a fringe of hair; `hair` colours the hair.
void Head(QPainter& p, const QColor& hair) {
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(kSkin);
    // The face spans x 8 to 24 and y 9 to 28, centred on the grid's middle column; it is drawn
    // before the hair so the fringe covers its top.
    p.drawEllipse(QRectF(8, 9, 16, 19));
    QPainterPath cap;
    // The outline climbs from (5.5, 22) over the crown at (16, 2.5) down to (26.5, 22), then its
    // last three curves come back through (17, 11) and (8, 15), so that inner edge forms the
    // fringe over the forehead.
    cap.moveTo(5.5, 22);
    cap.cubicTo(3, 8, 10, 2.5, 16, 2.5);
    cap.cubicTo(22, 2.5, 29, 8, 26.5, 22);
    cap.cubicTo(24.5, 15, 22, 12, 17, 11);
    cap.cubicTo(14, 14, 10, 15, 8, 15);
    cap.cubicTo(7, 17, 6.5, 19, 5.5, 22);
    cap.closeSubpath();
    p.setBrush(hair);
    p.drawPath(cap);
}

void DrawApplication(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 250));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    Head(p, kHairNew);
}

// Open photo: a folder with a photo sticking out of it.
void DrawOpenPhoto(QPainter& p) {
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(Qt::white);
    // Back to front: photo frame, sky, hill, folder back, folder front; the folder comes after the
    // photo and hides its lower part, so only the top sticks out.
    p.drawRect(QRectF(9, 3, 18, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 160, 220));
    p.drawRect(QRectF(10, 4, 16, 13));
    p.setBrush(QColor(70, 140, 60));
    QPainterPath hill;
    hill.moveTo(10, 17);
    hill.lineTo(16, 9);
    hill.lineTo(20, 13);
    hill.lineTo(22, 11);
    hill.lineTo(26, 17);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(QColor(240, 190, 60));
    QPainterPath folder;
    folder.moveTo(2, 12);
    folder.lineTo(9, 12);
    folder.lineTo(11, 14);
    folder.lineTo(24, 14);
    folder.lineTo(24, 29);
    folder.lineTo(2, 29);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(250, 215, 100));
    QPainterPath front;
    front.moveTo(5, 18);
    front.lineTo(30, 18);
    front.lineTo(26, 29);
    front.lineTo(2, 29);
    front.closeSubpath();
    p.drawPath(front);
}

// Run the simulation: the head with recoloured hair and a start arrow.
void DrawRunSimulation(QPainter& p) {
    Head(p, kHairNew);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(40, 150, 60));
    QPainterPath arrow;
    // The triangle fills the lower right corner, x and y 19 to 31, drawn after the head with a
    // white edge so it stands apart from face and hair.
    arrow.moveTo(19, 19);
    arrow.lineTo(31, 25);
    arrow.lineTo(19, 31);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

// Set the hair colour: three colour chips fanned out.
void DrawSetHairColor(QPainter& p) {
    const QColor chips[3] = {kHairBrown, QColor(240, 190, 40), kHairNew};
    p.setPen(QPen(kOutline, 1.6));
    for (int i = 0; i < 3; ++i) {
        // save and restore keep the rotations from adding up: chip i turns -30 + 30i degrees about
        // (16, 29), giving -30, 0 and 30, where without the restore the translations would pile up
        // and the third chip would land at 0.
        p.save();
        p.translate(16, 29);
        p.rotate(-30 + 30 * i);
        p.setBrush(chips[i]);
        p.drawRoundedRect(QRectF(-4.5, -26, 9, 24), 2.5, 2.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(-1.5, -7, 3, 3));
        p.restore();
    }
}

}  // namespace

QIcon ApplicationIcon() {
    // Built on the first call only, so the seven sizes are rendered once for the whole run.
    static const QIcon icon = IconOf(DrawApplication, {{16, 16}, {24, 24}, {32, 32}, {48, 48},
                                                       {64, 64}, {128, 128}, {256, 256}});
    return icon;
}

QIcon ToolBarIcon(int commandId) {
    const Drawing* draw = nullptr;
    static const Drawing open = DrawOpenPhoto, run = DrawRunSimulation, color = DrawSetHairColor;
    switch (commandId) {
    case ID_OPEN_PHOTO: draw = &open; break;
    case ID_RUN_HAIR_SIMULATION: draw = &run; break;
    case ID_SET_HAIR_COLOR: draw = &color; break;
    // Any other id, 0 included, gets an empty QIcon and nothing is rendered.
    default: return QIcon();
    }
    // Unlike ApplicationIcon nothing is cached: each call renders four pixmaps anew, sized near
    // the 16 by 15 button images ProductToolBar declares.
    return IconOf(*draw, {{16, 15}, {24, 23}, {32, 30}, {48, 45}});
}
