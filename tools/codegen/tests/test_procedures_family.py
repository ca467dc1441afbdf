"""The procedures family and the procedure blocks of the catalogue."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from taxgen import catalogue  # noqa: E402
from taxgen.families import procedures  # noqa: E402
from test_catalogue import TEMPLATES, write_catalogue  # noqa: E402


def load(text):
    with tempfile.TemporaryDirectory() as folder:
        write_catalogue(folder, "TSysidDomain int32 - integer any\n")
        with open(os.path.join(folder, "procedures.txt"), "w") as f:
            f.write(text)
        return catalogue.load(folder)


class ProcedureBlocks(unittest.TestCase):
    def test_parameters_take_types_not_domains(self):
        proc = load("procedure JX_TAXPAY_PAYINFULL_EXEC  rowset\n  TAXBILLID_IN  integer  in\n"
                    "  TRACE  text(1)  in  null\n  TAXDETAIL_LIST  text  out\n").procedures[0]
        self.assertEqual([(m.name, m.domain.base_type, m.domain.width) for m in proc.members],
                         [("TAXBILLID_IN", "int32", None), ("TRACE", "text", 1), ("TAXDETAIL_LIST", "memo", None)])
        for bad in ("text(0)", "text(256)", "TSysidDomain", "varchar"):
            with self.assertRaisesRegex(catalogue.CatalogueError, "parameter type"):
                load(f"procedure P  execute\n  X  {bad}  in\n")

    def test_forms_and_their_outputs_are_checked(self):
        cases = [
            ("procedure P  execute\n  X  integer  out\n", "no outputs"),
            ("procedure P  output\n  X  integer  out\n  Y  integer  out\n", "exactly one output"),
            ("procedure P  rowset\n  X  integer  in\n", "needs outputs"),
            ("procedure P\n  X  integer  in\n", "one form"),
            ("procedure P  row\n  X  integer  out  null\n", "null-when-empty"),
        ]
        for text, message in cases:
            with self.assertRaisesRegex(procedures.ProcedureError, message):
                procedures.generate(load(text), TEMPLATES)

    def test_methods_are_named_after_the_stem_and_bind_in_order(self):
        files = procedures.generate(load("procedure QV_RCPT_GETDETAIL  rowset\n  TAXBILLID  integer  in\n"
                                         "  TAXRECEIPTID  integer  in\n  NODETAIL  text(1)  out\n"), TEMPLATES)
        calls = files[procedures.calls_source(1)]
        self.assertIn("TQvRcptGetdetailResultSet* TStorage::QvRcptGetdetail(int32_t taxbillid, int32_t taxreceiptid)",
                      calls)
        self.assertLess(calls.index("call.SetInteger(0, taxbillid);"), calls.index("call.SetInteger(1, taxreceiptid);"))
        self.assertIn("class TQvRcptGetdetailResultSet", files[procedures.RESULTS_HEADER])
        self.assertNotIn("TQvRcptGetdetailParams", files[procedures.RESULTS_HEADER] + calls)

    def test_many_inputs_are_also_taken_by_name_in_their_order(self):
        ins = "".join(f"  P{i}  {'money' if i == 3 else 'text(5)'}  in\n" for i in range(1, procedures.NAMED_INPUTS + 1))
        text = "procedure WIDE_EXEC  execute\n" + ins
        files = procedures.generate(load(text), TEMPLATES)
        header = files[procedures.RESULTS_HEADER]
        self.assertIn("struct TWideExecParams {\n  TRequired<std::string> P1;\n  TRequired<std::string> P2;\n"
                      "  TRequired<Currency> P3;\n", header)
        calls = files[procedures.calls_source(1)]
        self.assertIn("void TStorage::WideExec(const TWideExecParams& params) {\n  return WideExec(params.P1, "
                      "params.P2, params.P3, ", calls)
        forward, methods = procedures.storage_declarations(load(text))
        self.assertIn("struct TWideExecParams;", forward)
        self.assertIn("void WideExec(const TWideExecParams& params);", methods)


if __name__ == "__main__":
    unittest.main()
