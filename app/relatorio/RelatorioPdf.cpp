/*
 * Writes a conference's tables to an A4 landscape PDF in three passes. It first measures every
 * table's column widths from its widest cell, then splits titles, headers and rows into pages, and
 * finally draws each page under a page header. Sizes are in the writer's device units at 300 dpi,
 * and fonts are measured against the writer so that measuring and drawing agree. When no Qt GUI
 * application exists, one is made to draw offscreen.
 */
#include "RelatorioPdf.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "conferencia/SaidaConferencia.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// QPdfWriter and font metrics need a GUI application; the one made here lives in a function-local
// static until the program ends, and uses the offscreen platform unless the environment names one.
void GaranteAplicacao() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform's notices (no runtime folder and the like) are no business of a report.
  qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texto));
  });
  // argc and argv are static because the application keeps referring to them for its whole life.
  static int argc = 1;
  static char nome[] = "vudirozazezav";
  static char* argv[] = {nome, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

// One line to draw: a section's title, its column header, or one of its rows.
struct TItem {
  // tabela indexes tabelas; for Linha, linha is the row's index, or SIZE_MAX for the placeholder
  // of a table with no rows.
  enum Tipo { Titulo, Cabecalho, Linha } tipo;
  size_t tabela, linha;
};

struct TColunas {
  std::vector<double> largura;
  double escala = 1;  // a table wider than the page is drawn with a smaller font
};

}  // namespace

bool GravaPdfConferencia(const TConferencia& c, const std::vector<TTabelaConferencia>& tabelas,
                         const std::string& caminho, std::string& erro, int* paginas) {
  GaranteAplicacao();
  QPdfWriter pdf(Q(caminho));
  pdf.setResolution(300);
  pdf.setCreator("VudiROZAZEZAV");
  pdf.setTitle(Q("Conferência EFD-Contribuições " + c.PeriodoTexto() + " " + c.Nome));
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&pdf)) {
    erro = "não foi possível gravar o PDF em " + caminho;
    return false;
  }
  // The printable area inside the 10 mm margins, in device units.
  const QRectF area = QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
  QFont base("DejaVu Sans Condensed");
  base.setPointSizeF(7);
  QFont negrito = base;
  negrito.setBold(true);
  QFont titulo = base;
  titulo.setPointSizeF(9);
  titulo.setBold(true);
  // Every item takes one line of this height; cells never wrap.
  const double alturaLinha = QFontMetricsF(base, &pdf).height() * 1.25;
  // Two spaces' width pads every column.
  const double espaco = QFontMetricsF(base, &pdf).horizontalAdvance("  ");

  // Column widths from the widest cell; a table wider than the page is scaled down.
  std::vector<TColunas> colunas(tabelas.size());
  for (size_t t = 0; t < tabelas.size(); ++t) {
    const auto titulos = TitulosDaTabela(tabelas[t]);
    auto& col = colunas[t].largura;
    col.assign(titulos.size(), 0);
    const QFontMetricsF mn(negrito, &pdf), mb(base, &pdf);
    for (size_t i = 0; i < titulos.size(); ++i) col[i] = mn.horizontalAdvance(Q(titulos[i])) + espaco;
    for (const auto& l : tabelas[t].Linhas) {
      const auto cel = CelulasDaLinha(tabelas[t], l, true);
      for (size_t i = 0; i < cel.size(); ++i) col[i] = std::max(col[i], mb.horizontalAdvance(Q(cel[i])) + espaco);
    }
    double total = 0;
    for (double w : col) total += w;
    // E.g. columns totalling 4000 units on a 3300-unit page get escala 0.825: each width shrinks
    // to 0.825 of itself, and the drawing pass scales the font by the same factor.
    if (total > area.width()) {
      colunas[t].escala = area.width() / total;
      for (double& w : col) w *= colunas[t].escala;
    }
  }

  // Pages: a title never ends a page, and a continued table repeats its header.
  const int cabecalhoPagina = 4;  // lines of the page header
  // Item lines per page: those that fit, less the 4 lines of page header and one spare.
  const int porPagina = static_cast<int>(area.height() / alturaLinha) - cabecalhoPagina - 1;
  std::vector<std::vector<TItem>> pag(1);
  for (size_t t = 0; t < tabelas.size(); ++t) {
    // A table starts a new page unless its title, header and one row fit: with 40 per page and 38
    // items used, 41 > 40 opens a page.
    if (static_cast<int>(pag.back().size()) + 3 > porPagina) pag.emplace_back();
    pag.back().push_back({TItem::Titulo, t, 0});
    pag.back().push_back({TItem::Cabecalho, t, 0});
    for (size_t l = 0; l < tabelas[t].Linhas.size(); ++l) {
      // A full page continues on a new one that opens with the table's header again, counted among
      // its items.
      if (static_cast<int>(pag.back().size()) >= porPagina) {
        pag.emplace_back();
        pag.back().push_back({TItem::Cabecalho, t, 0});
      }
      pag.back().push_back({TItem::Linha, t, l});
    }
    if (tabelas[t].Linhas.empty()) pag.back().push_back({TItem::Linha, t, SIZE_MAX});
  }

  const QString arquivo = QFileInfo(Q(c.Arquivo)).fileName();
  std::string cnpj = c.Cnpj;
  // A CNPJ line in the conference header replaces c.Cnpj; the last one wins.
  for (const auto& [rotulo, valor] : CabecalhoConferencia(c))
    if (rotulo == "CNPJ") cnpj = valor;
  for (size_t n = 0; n < pag.size(); ++n) {
    if (n > 0) pdf.newPage();
    double y = 0;
    p.setPen(Qt::black);
    p.setFont(titulo);
    // The title and the page number share one band, aligned left and right.
    p.drawText(QRectF(0, y, area.width(), alturaLinha * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
               Q("Conferência EFD-Contribuições · " + c.Nome + " · CNPJ " + cnpj + " · Período " + c.DtIni + " a " +
                 c.DtFin));
    p.setFont(base);
    p.drawText(QRectF(0, y, area.width(), alturaLinha * 1.3), Qt::AlignRight | Qt::AlignVCenter,
               QString("Página %1 de %2").arg(n + 1).arg(pag.size()));
    y += alturaLinha * 1.5;
    p.drawText(QRectF(0, y, area.width(), alturaLinha), Qt::AlignLeft | Qt::AlignVCenter,
               "Arquivo: " + arquivo + (c.Hash.empty() ? QString() : Q("   SHA-256: " + c.Hash)));
    y += alturaLinha * 1.2;
    p.drawLine(QPointF(0, y), QPointF(area.width(), y));
    y += alturaLinha * 0.8;
    for (const TItem& it : pag[n]) {
      const TTabelaConferencia& t = tabelas[it.tabela];
      const auto& col = colunas[it.tabela];
      // Only header and row fonts follow the table's scale; titles and the placeholder keep full
      // size.
      QFont f = it.tipo == TItem::Cabecalho ? negrito : base;
      f.setPointSizeF(f.pointSizeF() * col.escala);
      if (it.tipo == TItem::Titulo) {
        y += alturaLinha * 0.3;
        p.setFont(titulo);
        p.drawText(QRectF(0, y, area.width(), alturaLinha), Qt::AlignLeft | Qt::AlignVCenter, Q(t.Titulo));
        y += alturaLinha;
        continue;
      }
      if (it.tipo == TItem::Linha && it.linha == SIZE_MAX) {
        p.setFont(base);
        p.drawText(QRectF(0, y, area.width(), alturaLinha), Qt::AlignLeft | Qt::AlignVCenter, "(nenhuma linha)");
        y += alturaLinha;
        continue;
      }
      const std::vector<std::string> cel =
          it.tipo == TItem::Cabecalho ? TitulosDaTabela(t) : CelulasDaLinha(t, t.Linhas[it.linha], true);
      // Headers get a grey band and rows marked Destaque an orange one, under the text.
      if (it.tipo == TItem::Cabecalho)
        p.fillRect(QRectF(0, y, area.width(), alturaLinha), QColor(225, 225, 225));
      else if (t.Linhas[it.linha].Destaque)
        p.fillRect(QRectF(0, y, area.width(), alturaLinha), QColor(255, 228, 196));
      p.setFont(f);
      double x = 0;
      // Drawing stops at whichever is shorter, the cells or the measured columns.
      for (size_t i = 0; i < cel.size() && i < col.largura.size(); ++i) {
        // Value columns follow the keys and are right-aligned: with 2 keys and 3 values, columns 2
        // to 4.
        const bool valor = i >= t.Chaves.size() && i < t.Chaves.size() + t.Valores.size();
        // Half the scaled padding is taken off the right so right-aligned text keeps clear of the
        // next column.
        p.drawText(QRectF(x, y, col.largura[i] - espaco * col.escala / 2, alturaLinha),
                   (valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, Q(cel[i]));
        x += col.largura[i];
      }
      y += alturaLinha;
    }
  }
  // Ending the painter completes the file; a failure there is reported like a failed start.
  if (!p.end()) {
    erro = "não foi possível concluir o PDF em " + caminho;
    return false;
  }
  // The page count is given only when the file was written.
  if (paginas) *paginas = static_cast<int>(pag.size());
  return true;
}
