// The root-canal chart's redraw of a full chart (all 32 teeth at their highest counts, with
// tapers and notes): ApplyEndo and painting it into an 888 × 678 image, against its floor,
// painting the window's background and the chart picture alone.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_measure.h"
#include "endo_full_chart.h"
#include "root_canal/chart_model.h"
#include "root_canal/endo_design.h"
#include "root_canal/endo_outline.h"
#include "root_canal/endo_paint.h"

namespace {

// Each of the 15 timings covers 40 redraws in a row, which makes a single short redraw measurable;
// the median over the timings then sets aside odd rounds.
constexpr int Rounds = 15;
constexpr int Per_Round = 40;

// A chart picture of the real size and format: the teeth as outlined shapes.
QImage Chart_Picture() {
    QImage picture(Endo_Outline::Chart_Width, Endo_Outline::Chart_Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Endo_Outline::Chart_Tooth& t : Endo_Outline::Chart_Teeth()) {
        // The save and restore pair brings back the unmoved coordinates for each tooth; without it
        // every shift and turn would add to the ones before.
        p.save();
        // Moving to the centre first and turning second makes the rectangle, drawn around (0, 0),
        // turn about its own middle. The other order would swing the tooth around the picture's
        // corner.
        p.translate(t.Centre);
        p.rotate(t.Angle);
        p.setBrush(QColor(250, 248, 242));
        p.drawRoundedRect(
            QRectF(-t.Size.width() / 2, -t.Size.height() / 2, t.Size.width(), t.Size.height()), 8,
            8);
        p.restore();
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which picks its platform when it is built. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage picture = Chart_Picture();
    QImage target(Endo_Design::Window_Width, Endo_Design::Window_Height, QImage::Format_RGB32);
    Chart_Model model;
    // One painter serves all rounds, so anything it keeps from one redraw is there for the next.
    Endo_Paint::Chart_Painter painter;
    model.List1 = Full_Chart_Records();

    std::vector<qint64> ours, floor, apply;
    qint64 shown = 0;
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer t;
        t.start();
        // The QPainter is opened and closed within the timed loop here and in the full redraw, so
        // its cost is on both sides of the ratio.
        for (int i = 0; i < Per_Round; ++i) {
            QPainter p(&target);
            Endo_Paint::Paint_Background(p, picture);
        }
        floor.push_back(t.nsecsElapsed());
        t.restart();
        for (int i = 0; i < Per_Round; ++i) {
            // Runs before the painting in each pass, so the controls are painted from the model as
            // ApplyEndo leaves it.
            model.ApplyEndo();
            QPainter p(&target);
            Endo_Paint::Paint_Background(p, picture);
            painter.Paint_Controls(p, model);
        }
        ours.push_back(t.nsecsElapsed());
        t.restart();
        // Timed by itself to show its share of the redraw; this figure is printed but doesn't
        // enter the ratio.
        for (int i = 0; i < Per_Round; ++i) model.ApplyEndo();
        apply.push_back(t.nsecsElapsed());
        // Counted once a round, outside the timings, and divided by Rounds when printed. A count
        // of 0 would show that the redraw had no markers to paint.
        for (const Endo_Tooth_Controls& tooth : model.Teeth)
            for (const Endo_Control& m : tooth.Markers) shown += m.Visible ? 1 : 0;
    }
    // From nanoseconds per round to microseconds per redraw: 8,000,000 ns / 40 / 1000 = 200 us.
    const double ours_us = double(Median(ours)) / Per_Round / 1000.0;
    const double floor_us = double(Median(floor)) / Per_Round / 1000.0;
    std::printf("shown markers per redraw: %lld\n", shown / Rounds);
    std::printf("ApplyEndo alone: %.1f us\n", double(Median(apply)) / Per_Round / 1000.0);
    std::printf("redraw with ApplyEndo: %.1f us, background and chart picture: %.1f us\n", ours_us,
                floor_us);
    std::printf("chart_redraw ratio: %.2f\n", ours_us / floor_us);
    return 0;
}
