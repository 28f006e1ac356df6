#include "report/imagecache.h"
#include <QPainter>
#include <limits>

bool TCachedImage::UsesOriginal(int width, int height) const {
  return width >= Bitmap.width() / 2.0 || height >= Bitmap.height() / 2.0;
}

TMipMapImage *TCachedImage::BestMipMap(int width, int height) {
  int bestW = std::numeric_limits<int>::max();
  int bestH = std::numeric_limits<int>::max();
  TMipMapImage *best = nullptr;
  for (const auto &m : MipMaps) {
    if (m->Width >= width && m->Height >= height && m->Width <= bestW && m->Height <= bestH) {
      best = m.get();
      bestW = m->Width;
      bestH = m->Height;
    }
  }
  return best;
}

TMipMapImage *TCachedImage::CreateMipMap(int width, int height) {
  if (static_cast<int>(MipMaps.size()) >= MaxMipMaps)
    MipMaps.erase(MipMaps.begin());
  auto m = std::make_unique<TMipMapImage>();
  m->Width = width;
  m->Height = height;
  // Smooth scaling keeps the alpha channel, so a transparent image draws
  // transparently on any device without raster operations.
  m->Image = Bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (Bitmap.hasAlphaChannel()) {
    QImage alpha = m->Image.convertToFormat(QImage::Format_ARGB32);
    m->Mask = QImage(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
      const auto *src = reinterpret_cast<const QRgb *>(alpha.constScanLine(y));
      uchar *dst = m->Mask.scanLine(y);
      for (int x = 0; x < width; ++x)
        dst[x] = qAlpha(src[x]) < 128 ? 255 : 0;
    }
  }
  MipMaps.push_back(std::move(m));
  return MipMaps.back().get();
}

TMipMapImage *TCachedImage::CopyFor(int width, int height) {
  TMipMapImage *m = BestMipMap(width, height);
  return m ? m : CreateMipMap(width, height);
}

QImage TCachedImage::ImageFor(int width, int height) {
  if (width <= 0 || height <= 0 || Bitmap.isNull())
    return {};
  if (UsesOriginal(width, height))
    return Bitmap;
  return CopyFor(width, height)->Image;
}

QImage TCachedImage::MaskFor(int width, int height) {
  if (width <= 0 || height <= 0 || Bitmap.isNull() || UsesOriginal(width, height))
    return {};
  return CopyFor(width, height)->Mask;
}

TCachedImage *TImageCache::Find(const QString &key) {
  for (const auto &c : m_images)
    if (c->Key == key)
      return c.get();
  return nullptr;
}

void TImageCache::Remove(const QString &key) {
  for (auto it = m_images.begin(); it != m_images.end(); ++it)
    if ((*it)->Key == key) {
      m_images.erase(it);
      return;
    }
}

void TImageCache::Add(const QString &key, const QImage &bitmap) {
  if (!Find(key))
    m_images.push_back(std::make_unique<TCachedImage>(key, bitmap));
}

QImage TImageCache::Bitmap(const QString &key) {
  TCachedImage *c = Find(key);
  return c ? c->Bitmap : QImage();
}

QImage TImageCache::ImageFor(const QString &key, int width, int height) {
  TCachedImage *c = Find(key);
  return c ? c->ImageFor(width, height) : QImage();
}

QImage TImageCache::MaskFor(const QString &key, int width, int height) {
  TCachedImage *c = Find(key);
  return c ? c->MaskFor(width, height) : QImage();
}

TImageCache &ImageCache() {
  static TImageCache cache;
  return cache;
}
