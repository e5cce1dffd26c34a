// The benchmark's peer: builds the customer list document with pdfmake from the same rows, headings, fonts and
// logos as ours (bench_pdf writes them into a JSON file). pdfmake is installed outside the repository.
//
//   node pdfmake_customer_list.js PEERS_DIR LIST.json
//
// Each line read from stdin builds the document once and answers "<milliseconds> <bytes>" on stdout.
'use strict';
const fs = require('fs');
const path = require('path');
const readline = require('readline');

const [peers, listFile] = process.argv.slice(2);
const pdfmake = require(path.join(peers, 'node_modules', 'pdfmake'));
const list = JSON.parse(fs.readFileSync(listFile, 'utf8'));

pdfmake.setUrlAccessPolicy(() => false);
pdfmake.setLocalAccessPolicy(() => true);
pdfmake.setFonts({
  Crimson: {normal: list.fonts.regular, bold: list.fonts.bold, italics: list.fonts.regular, bolditalics: list.fonts.bold},
  CrimsonSemiBold: {normal: list.fonts.semiBold, bold: list.fonts.semiBold, italics: list.fonts.semiBold,
                    bolditalics: list.fonts.semiBold},
  Display: {normal: list.fonts.display, bold: list.fonts.display, italics: list.fonts.display,
            bolditalics: list.fonts.display},
});

function letterhead() {
  return {
    columns: [
      {image: list.leftLogo, fit: [70, 70], width: 70},
      {
        width: '*',
        stack: [
          {text: list.firmName, font: 'Display', fontSize: 20, bold: true, alignment: 'center'},
          {text: '(Manufactures of : QUALITY PAPER CONES)', fontSize: 8, bold: true, alignment: 'center',
           margin: [0, 5, 0, 5]},
          {text: list.addressLines.join('\n'), fontSize: 7, alignment: 'center', margin: [100, 0, 100, 0]},
        ],
      },
      {image: list.rightLogo, fit: [70, 70], width: 70, margin: [10, 0, 0, 0]},
    ],
  };
}

function frame(rows, height) {
  const body = [list.headings.map((text) => ({text, bold: true, fontSize: 9, alignment: 'center'}))];
  for (const cells of rows)
    body.push(cells.map((text) => ({text, font: 'CrimsonSemiBold', fontSize: 9, alignment: 'center'})));
  return {
    margin: [0, 5, 0, 5],
    table: {
      widths: ['*'],
      heights: [height],
      body: [[{
        margin: [5, 5, 5, 5],
        stack: [
          {text: list.title, fontSize: 14, bold: true, alignment: 'center', margin: [0, 5, 0, 5]},
          {table: {headerRows: 1, widths: list.headings.map(() => 'auto'), body}},
        ],
      }]],
    },
  };
}

function definition() {
  const content = [];
  let start = 0;
  for (let page = 0; start < list.rows.length; ++page) {
    const count = page === 0 ? list.firstPageRows : list.laterPageRows;
    const block = {stack: page === 0 ? [letterhead()] : []};
    block.stack.push(frame(list.rows.slice(start, start + count), page === 0 ? list.firstFrame : list.laterFrame));
    start += count;
    if (start < list.rows.length)
      block.pageBreak = 'after';
    content.push(block);
  }
  return {
    pageSize: 'A4',
    pageOrientation: 'landscape',
    pageMargins: [56.69, 56.69, 56.69, 56.69],
    defaultStyle: {font: 'Crimson', fontSize: 10},
    footer: (page, pages) => ({
      margin: [56.69, 0, 56.69, 0],
      columns: [
        {text: list.printedAt, fontSize: 6, width: 'auto'},
        {text: '', width: 635},
        {text: `Page ${page} of ${pages}`, fontSize: 6, width: 'auto'},
      ],
    }),
    content,
  };
}

const lines = readline.createInterface({input: process.stdin});
lines.on('line', async () => {
  const started = process.hrtime.bigint();
  const bytes = await pdfmake.createPdf(definition()).getBuffer();
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  process.stdout.write(`${ms} ${bytes.length}\n`);
});
