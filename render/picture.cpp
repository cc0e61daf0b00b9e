// render/picture.cpp — cairo's SVG, PNG and PDF surfaces over a buffer, saved whole.
#include "render/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>

namespace umbra {
namespace {

// Cairo calls this for successive pieces of the file, so each one is added at the end. closure is
// the document's bytes_, whose address the surface keeps: the document must stay in place while
// the surface lives.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

int Pixels(double points) { return static_cast<int>(std::ceil(points)); }

}  // namespace

// The extension includes its dot, and a file named just ".png" has none, so it gives nothing.
std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& path) {
  const std::string extension = Lower(PathText(path.extension()));
  if (extension == ".svg") return PictureFormat::kSvg;
  if (extension == ".png") return PictureFormat::kPng;
  if (extension == ".pdf") return PictureFormat::kPdf;
  return std::nullopt;
}

PictureDocument::PictureDocument(PictureFormat format, double width, double height,
                                 const std::string& title)
    : format_(format) {
  // Written as a negated test so that a NaN side fails too. The 1 by 1 page that replaces it gives
  // cairo a valid surface, so page() can be drawn on until finish reports the error.
  if (!(width >= 1 && height >= 1)) {
    error_ = "the page has no size";
    width = height = 1;
  }
  switch (format) {
    case PictureFormat::kSvg:
      surface_ = cairo_svg_surface_create_for_stream(Append, &bytes_, width, height);
      cairo_svg_surface_restrict_to_version(surface_, CAIRO_SVG_VERSION_1_1);
      // With px as the unit, a page point is one SVG pixel, the same measure as in a PNG.
      cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PX);
      break;
    case PictureFormat::kPdf:
      surface_ = cairo_pdf_surface_create_for_stream(Append, &bytes_, width, height);
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Penumbrix");
      if (!title.empty()) cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
      break;
    case PictureFormat::kPng:
      // Checked before the surface exists, so 9000 by 500 allocates a single pixel and not the
      // whole image.
      if (width > kLargestPng || height > kLargestPng) {
        error_ = "a PNG of " + std::to_string(Pixels(width)) + " by " + std::to_string(Pixels(height)) +
                 " pixels is too large (at most " + std::to_string(Pixels(kLargestPng)) + " on a side)";
        width = height = 1;
      }
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Pixels(width), Pixels(height));
      break;
  }
  cr_ = cairo_create(surface_);
  paintWhite();
}

PictureDocument::~PictureDocument() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The save and restore keep white from staying the source colour of the drawing. The antialias
// setting comes after the restore, which would otherwise undo it.
void PictureDocument::paintWhite() {
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

void PictureDocument::newPage(double width, double height) {
  if (format_ != PictureFormat::kPdf) {
    // The first error is kept, and the caller learns of it only from finish or save.
    if (error_.empty()) error_ = "only a PDF holds more than one page";
    return;
  }
  // The page must be ended before the size is set, since the size applies to the page that is
  // current and still blank.
  cairo_show_page(cr_);
  cairo_pdf_surface_set_size(surface_, width, height);
  paintWhite();
}

// bytes is assigned only on success; on an error the caller's string is left as it was.
FileResult PictureDocument::finish(std::string& bytes) {
  if (!error_.empty()) return {error_};
  // Errors in drawing stick to the context, so one look here covers every call made on it.
  cairo_status_t status = cairo_status(cr_);
  if (format_ == PictureFormat::kPng) {
    cairo_surface_flush(surface_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface_, Append, &bytes_);
  } else {
    cairo_surface_finish(surface_);  // the vector formats write their last page and end now
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  }
  if (status != CAIRO_STATUS_SUCCESS) return {std::string("drawing failed: ") + cairo_status_to_string(status)};
  bytes = std::move(bytes_);
  error_ = "the picture was handed over";  // a second finish has nothing to give
  return {};
}

// When finish fails, nothing is written and a file already at path stays.
FileResult PictureDocument::save(const std::filesystem::path& path) {
  std::string bytes;
  const FileResult finished = finish(bytes);
  return finished.ok() ? SaveFileAtomically(path, bytes) : finished;
}

FileResult DrawPicture(const Scene& scene, const PageSetup& page, PictureFormat format,
                       std::string& bytes) {
  // The first line of the title block doubles as the document title, which only a PDF stores.
  PictureDocument document(format, page.width, page.height,
                           page.title.empty() ? std::string() : page.title.front());
  DrawPage(document.page(), scene, page);
  return document.finish(bytes);
}

FileResult WritePicture(const Scene& scene, const PageSetup& page, const std::filesystem::path& path) {
  const std::optional<PictureFormat> format = PictureFormatOf(path);
  if (!format) return {"the picture's format is not known from its name: name it .svg, .png or .pdf"};
  std::string bytes;
  const FileResult drawn = DrawPicture(scene, page, *format, bytes);
  return drawn.ok() ? SaveFileAtomically(path, bytes) : drawn;
}

}  // namespace umbra
