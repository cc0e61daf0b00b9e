// render/picture.h — picture files: SVG, PNG or PDF from the one page drawing, chosen by the
// file's extension, written into memory and saved whole.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/file_saving.h"
#include "render/page.h"
#include "render/scene.h"

namespace umbra {

enum class PictureFormat { kSvg, kPng, kPdf };

// The format a file name asks for: .svg, .png or .pdf in any case; nothing for another.
std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& path);

// The longest side of a PNG written, in pixels: beyond it a picture would take gigabytes.
inline constexpr double kLargestPng = 8192.0;

// A picture file being drawn: the cairo surface of its format over a buffer in memory, one
// page after another (several only in a PDF), each painted white before it is handed out.
//
//   PictureDocument doc(PictureFormat::kPdf, 842, 595);
//   DrawPage(doc.page(), plan, planSetup);
//   doc.newPage(842, 595);
//   DrawPage(doc.page(), diagram, diagramSetup);
//   FileResult saved = doc.save(path);
class PictureDocument {
 public:
  // Page sizes in points (the pixels of a PNG). A page too large for its format leaves the
  // document failed: page() still draws, into nothing, and save() reports why.
  PictureDocument(PictureFormat format, double width, double height, const std::string& title = {});
  ~PictureDocument();
  PictureDocument(const PictureDocument&) = delete;
  PictureDocument& operator=(const PictureDocument&) = delete;

  cairo_t* page() { return cr_; }
  // Ends the page and starts the next, of its own size. A PDF only: the other formats hold one
  // page, and asking for a second fails the document.
  void newPage(double width, double height);
  // Ends the document and hands its bytes over; an error names what went wrong.
  FileResult finish(std::string& bytes);
  // Ends the document and saves it atomically to path.
  FileResult save(const std::filesystem::path& path);

 private:
  void paintWhite();

  PictureFormat format_;
  std::string bytes_;
  std::string error_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// One page of scene as the bytes of a picture file.
FileResult DrawPicture(const Scene& scene, const PageSetup& page, PictureFormat format,
                       std::string& bytes);
// One page of scene as a picture file in the format of path's extension.
FileResult WritePicture(const Scene& scene, const PageSetup& page, const std::filesystem::path& path);

}  // namespace umbra
