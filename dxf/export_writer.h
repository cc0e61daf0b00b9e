// dxf/export_writer.h — files in the DXF 2000 (AC1015) form of the host CAD's export of a
// selection: the records and their order as the export writes them.
//
// Group codes are right-aligned in three characters, every line ends in CR LF, reals are
// written with 16 decimals, and names and texts are stored in the code page (CP932), as a
// DXF 2000 drawing stores them; the header declares ANSI_932. A file reads:
//   ExportWriter out(stream, firstOwnHandle);
//   out.header(); out.tables(layers);
//   out.beginSection("BLOCKS"); [out.beginBlock(name); out.entity(...)...; out.endBlock();]
//   out.endSection();
//   out.beginSection("ENTITIES"); out.entity(handle, record)...; out.endSection();
//   out.finish();
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/records.h"
#include "geom/point.h"

namespace umbra {

class ExportWriter {
 public:
  // Writes into out, through a buffer; the handles of the file's own records (tables,
  // blocks, vertices) count up from firstOwnHandle.
  ExportWriter(std::ostream& out, unsigned long firstOwnHandle);
  ~ExportWriter();
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  // One group: the code, then the value in the code page.
  void pair(int code, std::string_view value);
  void real(int code, long double value);
  void integer(int code, long value);
  // x, y and z under code, code + 10 and code + 20.
  void point(int code, const TAcadPoint& p);
  // The next handle of the file's own records, upper-case hexadecimal.
  std::string ownHandle();

  // The HEADER section: version, code page and handle seed.
  void header();
  // The TABLES section: the CONTINUOUS line type and a LAYER record for each layer, in order.
  void tables(const std::vector<TLayer>& layers);
  void beginSection(std::string_view name);
  void endSection();
  // A block definition in the BLOCKS section, based at the origin; its entities go between.
  void beginBlock(const std::string& name);
  void endBlock();

  // The entity records, each under its handle.
  void entity(const std::string& handle, const TAcadLineBlk& line);
  void entity(const std::string& handle, const TCircleBlk& circle);
  void entity(const std::string& handle, const TArcBlk& arc);
  void entity(const std::string& handle, const TTextBlk& text);
  void entity(const std::string& handle, const TInsertBlk& insert);
  void entity(const std::string& handle, const TEllipseBlk& ellipse);
  // A 3DFACE: four corners, a face of three repeating its third.
  void entity(const std::string& handle, const TFaceBlk& face);
  // An LWPOLYLINE; with the 3-D flag, a POLYLINE with its VERTEX records and SEQEND.
  void polyline(const std::string& handle, const TLwpBlk& head, const std::vector<TLwpEle>& vertices);

  // EOF, and every byte handed to the stream; false when the stream failed.
  bool finish();
  // Bytes written so far, the buffered ones included.
  std::uint64_t written() const { return flushed_ + buffer_.size(); }

 private:
  void extrusion(const TAcadPoint& normal);
  // The start of every entity record: its kind, handle, layer and own colour, and subclass.
  void entityStart(std::string_view kind, const std::string& handle, const std::string& layer,
                   std::int16_t color, std::string_view subclass);
  template <class Round>
  void round(std::string_view kind, const std::string& handle, const Round& e);
  void flush();

  std::ostream& out_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;
  unsigned long seed_;
};

}  // namespace umbra
