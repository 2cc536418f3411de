// Build step: scales the flag images of the system's flag package down to the
// width the app draws them at (twice that, for high-density screens).
//   vt_flag_scaler <width> <output folder> <image>...

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <width> <output folder> <image>...\n", argv[0]);
        return 2;
    }
    const int width = QString::fromLocal8Bit(argv[1]).toInt();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (width <= 0 || !out.mkpath(u"."_qs)) {
        std::fprintf(stderr, "bad width or output folder\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const QImage image(source);
        if (image.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QString target = out.filePath(QFileInfo(source).fileName());
        if (!image.scaledToWidth(width, Qt::SmoothTransformation).save(target, "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
